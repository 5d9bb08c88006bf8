// The two bases of a provider.
#pragma once

#include "game/social/services/qtx_sns.h"

namespace jorvel {

// Offers nothing: it answers every operation at once, with an error.
class QTXSNSNone : public QTXSNS {
 public:
  SNS Kind() const override { return SNS::None; }

  void ClearData(Handler handler, std::any userdata) override;
  void Login(Handler handler, std::any userdata) override;
  void Logout(Handler handler, std::any userdata) override;
  void GetUserInfo(const std::string& userId, Handler handler, std::any userdata) override;
  void GetFriends(const std::string& userId, int limit, Handler handler, std::any userdata) override;
  void FetchUserImage(const std::string& userId, Handler handler, std::any userdata) override;
  void PostMessage(const QTXSNSPostData& data, Handler handler, std::any userdata) override;
  void Invite(const QTXSNSPostData& data, Handler handler, std::any userdata) override;
  void UploadImage(const QTXSNSPostData& data, Handler handler, std::any userdata) override;
  void UnlockAchievement(const std::string& id, Handler handler, std::any userdata) override;
  void IncrementAchievement(const std::string& id, int step, Handler handler, std::any userdata) override;
  void ShowAchievements(Handler handler, std::any userdata) override;

 protected:
  std::shared_ptr<QTXSNSEventCallback> CreateEventCallback(int seqno, OP_TYPE type) override;

 private:
  static void Decline(std::string_view operation, const Handler& handler, const std::any& userdata);
};

// For a service that sends the player into another program, which may never answer: coming back completes the request.
class QTXSNSAppSwitcher : public QTXSNSNone {
 public:
  void OnResume() override { backtogame = true; }
  void OnSuspned() override { backtogame = false; }
  void Update() override;

 protected:
  virtual bool IsEnableSwitching() const { return true; }
  virtual Response OnBackToGameResult(const Request& /*request*/) const { return {RESULT_SUCCESS, "Back to game"}; }
  // That request is about to leave the game.
  void SetSpawn(int seqno);

 private:
  bool backtogame = false;
  int spawnSeqNo = SEQ_INVALID;
};

}  // namespace jorvel
