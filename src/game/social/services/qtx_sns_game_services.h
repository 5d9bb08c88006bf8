// The one provider: sign-in, the player's profile and achievements, through the bridge in gpgs_plugin.h.
#pragma once

#include "game/social/services/qtx_sns_none.h"

namespace jorvel {

// Turns the bridge's events into responses.
class QTXSNSGooglePlayGameServices : public QTXSNSAppSwitcher {
 public:
  SNS Kind() const override { return SNS::GooglePlayGameServices; }
  bool IsEnabled() const override { return true; }

 protected:
  std::shared_ptr<QTXSNSEventCallback> CreateEventCallback(int seqno, OP_TYPE type) override;
  Response OnBackToGameResult(const Request& request) const override;
};

// Turns operations into calls of the bridge.
class QTXSNSGPGSMobile : public QTXSNSGooglePlayGameServices {
 public:
  bool IsOpEnabled(OP_TYPE type) const override;
  bool IsLogined() const override;

  void ClearData(Handler handler, std::any userdata) override;
  void Login(Handler handler, std::any userdata) override;
  void Logout(Handler handler, std::any userdata) override;
  void GetUserInfo(const std::string& userId, Handler handler, std::any userdata) override;
  void UnlockAchievement(const std::string& id, Handler handler, std::any userdata) override;
  void IncrementAchievement(const std::string& id, int step, Handler handler, std::any userdata) override;
  void ShowAchievements(Handler handler, std::any userdata) override;

 private:
  // Both answer the handler when the operation cannot go on.
  bool CheckNoLogined(const Handler& handler, const std::any& userdata) const;
  void Queue(OP_TYPE type, const Handler& handler, const std::any& userdata, std::string refusal, Callback<> begin);
  void LoadPlayer(const std::string& userId);
};

// Its screens open over the game, which is therefore never left.
class QTXSNSGPGSAndroid : public QTXSNSGPGSMobile {
 protected:
  bool IsEnableSwitching() const override { return false; }
};

}  // namespace jorvel
