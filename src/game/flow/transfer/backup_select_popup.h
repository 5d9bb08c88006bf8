// Shows what the server's backup holds, so that the player can take it in place of a damaged save.
#pragma once

#include "engine/base/date_time.h"
#include "game/city/time_zone.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Text;

class BackupDetailItem : public Component {
 public:
  void SetData(const std::string& text);

  static void Describe(ComponentFields<BackupDetailItem>& f);

 private:
  Ref<Text> mText;
};

class BackupDetailItemStage : public Component {
 public:
  void SetData(Define::City::TimeZone zone, bool jorvelMode, const std::string& text);

  static void Describe(ComponentFields<BackupDetailItemStage>& f);

 private:
  Ref<SceneObject> mIconDay;
  Ref<SceneObject> mIconNight;
  Ref<SceneObject> mIconJorvel;
  Ref<Text> mText;
};

class BackupDetailFrame : public Component {
 public:
  struct BackupDetailData {
    // Or else the device's own save.
    bool server = true;
    int64_t totalplaytime = 0;
    DateTime playerTimeStamp;
    std::string playername;
    int coinnum = 0;
    int partnernum = 0;
    std::string suportID;
    int stage_day = 0;
    int stage_night = 0;
    int stage_jorvel = 0;
  };

  void SetData(const BackupDetailData& data);

  static void Describe(ComponentFields<BackupDetailFrame>& f);

 private:
  Task<> CreateList();

  Ref<SceneObject> mLabelServer;
  Ref<SceneObject> mLabelLocal;
  Ref<Transform> mContent;
  BackupDetailData mData;
  Routine mListing;
};

// It has no way out but its one button.
class BackupSelectPopup : public PopupBase {
 public:
  void InitPopup(const BackupDetailFrame::BackupDetailData& serverData, Callback<> selected);

  static void Describe(ComponentFields<BackupSelectPopup>& f);

 private:
  void OnClick_Backup();

  Ref<BackupDetailFrame> mBackupDataFrame;
  Callback<> mSelectCallback;
};

}  // namespace jorvel
