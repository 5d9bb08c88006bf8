/*
 * Shows the summary of one backup and reports when the player picks it. `InitPopup` hands the data
 * to the frame, which sets its label and then, in a task, loads two row prefabs and fills the list
 * from them. The popup itself keeps only the callback, which the backup button runs.
 */
#include "game/flow/transfer/backup_select_popup.h"

#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/core/time/date_time_util.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"
#include "game/ui/wording/player_name.h"

namespace jorvel {

using Define::City::TimeZone;
using LocalizeManager::GetWording;

REGISTER_COMPONENT(BackupDetailItem);
REGISTER_COMPONENT(BackupDetailItemStage);
REGISTER_COMPONENT(BackupDetailFrame);
REGISTER_COMPONENT(BackupSelectPopup);

void BackupDetailItem::Describe(ComponentFields<BackupDetailItem>& f) { f("mText", &BackupDetailItem::mText); }

void BackupDetailItem::SetData(const std::string& text) { mText->SetText(text); }

void BackupDetailItemStage::Describe(ComponentFields<BackupDetailItemStage>& f) {
  f("mIconDay", &BackupDetailItemStage::mIconDay);
  f("mIconNight", &BackupDetailItemStage::mIconNight);
  f("mIconJorvel", &BackupDetailItemStage::mIconJorvel);
  f("mText", &BackupDetailItemStage::mText);
}

// Exactly one icon is shown. `jorvelMode` wins over the zone: Night with it set shows
// `mIconJorvel` alone, and without it any zone but Day shows the night icon.
void BackupDetailItemStage::SetData(TimeZone zone, bool jorvelMode, const std::string& text) {
  mIconJorvel->SetActive(jorvelMode);
  mIconDay->SetActive(!jorvelMode && zone == TimeZone::Day);
  mIconNight->SetActive(!jorvelMode && zone != TimeZone::Day);
  mText->SetText(text);
}

void BackupDetailFrame::Describe(ComponentFields<BackupDetailFrame>& f) {
  f("mLabelServer", &BackupDetailFrame::mLabelServer);
  f("mLabelLocal", &BackupDetailFrame::mLabelLocal);
  f("mContent", &BackupDetailFrame::mContent);
}

void BackupDetailFrame::SetData(const BackupDetailData& data) {
  mLabelServer->SetActive(data.server);
  mLabelLocal->SetActive(!data.server);
  // Copied before the task starts, because `CreateList` reads it after its loads, when the
  // caller's object may be gone.
  mData = data;
  // A listing still waiting for its prefabs would otherwise go on and add its rows to those of the
  // new one.
  mListing.Stop();
  mListing = StartTask(CreateList());
}

Task<> BackupDetailFrame::CreateList() {
  // Old rows go before the loads, so the list is empty while they run and never shows another
  // backup's figures. The loop walks a copy of the children, since destroying rows changes the
  // list itself.
  for (const Ref<Transform>& row : mContent->CopyChildren()) row->sceneObject().Destroy();

  constexpr auto kCache = ResManager::CachePriority::Scene;
  const auto line = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::BackupDetailItem, kCache);
  const auto stages = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::BackupDetailItemStage, kCache);
  // Both prefabs are needed before the first row is made: if either fails to load, the list stays
  // empty instead of showing half a summary.
  if (!line || !stages) co_return;

  // Makes one row per call under `mContent`, so the order of the calls below is the order in which
  // rows are added.
  const auto addLine = [&](std::string_view wording, const auto&... values) {
    line->Instantiate<BackupDetailItem>(mContent)->SetData(Format(GetWording(wording), values...));
  };
  const auto [hours, minutes, seconds] = DateTimeUtil::SecondToHMS(mData.totalplaytime);
  addLine("BACKUP_DETAIL_PLAYTIME", hours, minutes, seconds);
  addLine("BACKUP_DETAIL_NAME", ShownPlayerName(mData.playername));
  addLine("BACKUP_DETAIL_COIN", mData.coinnum);
  addLine("BACKUP_DETAIL_PARTNERNUM", mData.partnernum);

  const auto addStages = [&](TimeZone zone, bool jorvelMode, int cleared) {
    const std::string text = Format(GetWording("BACKUP_DETAIL_STAGE"), cleared);
    stages->Instantiate<BackupDetailItemStage>(mContent)->SetData(zone, jorvelMode, text);
  };
  addStages(TimeZone::Day, false, mData.stage_day);
  addStages(TimeZone::Night, false, mData.stage_night);
  // The Night given here has no effect, as `jorvelMode` alone decides the icon; a `stage_jorvel`
  // of 7 gives a row with that icon and 7 put into the stage wording.
  addStages(TimeZone::Night, true, mData.stage_jorvel);
}

void BackupSelectPopup::Describe(ComponentFields<BackupSelectPopup>& f) {
  f.Base<PopupBase>();
  f("mBackupDataFrame", &BackupSelectPopup::mBackupDataFrame);
  f.Handler("OnClick_Backup", &BackupSelectPopup::OnClick_Backup);
}

// Has to run before the button can be tapped, since `OnClick_Backup` calls the stored callback
// without testing it.
void BackupSelectPopup::InitPopup(const BackupDetailFrame::BackupDetailData& serverData, Callback<> selected) {
  mSelectCallback = std::move(selected);
  mBackupDataFrame->SetData(serverData);
}

void BackupSelectPopup::OnClick_Backup() {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_001, {.port = SoundManager::Port::SE3, .priority = 10});
  // Runs ahead of `Close`, so the choice is passed on while the popup is still up.
  mSelectCallback();
  Close();
}

}  // namespace jorvel
