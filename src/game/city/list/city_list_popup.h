// The world map of the city screen: a row for every city that the player has opened, by day or by night, with its
// flag, partners, story scenes, missions, stars and cleared stages, and a button for each zone that travels there;
// beside them, the button of the special mode. The scene's Map state opens it, starts `InitPopup`, and listens to
// `OnSelectCity`; choosing a destination plays the flight, sends it, and closes the popup.
//
// The popup is kept between openings. Sprites are loaded once per popup and kept; the numbers, and which partners
// are owned, are read again at each opening.
#pragma once

#include <functional>

#include "engine/async/observable.h"
#include "engine/tween/curve.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/city/list/city_list_cells.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class CanvasGroup;
class Image;
class Sprite;
class SpriteAtlas;
class SpriteContainer;
class Text;

namespace JORVEL {
class Button;
}

class CityListPopup : public PopupBase {
 public:
  using Zone = Define::City::TimeZone;
  using Direction2 = Define::Jorvel::Direction2;
  using OpenState = Define::Jorvel::OpenState;

  using OpenStateVector2Dict = SerializableDictionary<OpenState, Vector2>;
  using Direction2ImageDict = SerializableDictionary<Direction2, Ref<Image>>;

  static constexpr int MAX_PARTNER_IN_CITY = 9;

  // 0 before the first `InitPopup`.
  enum class State : int32_t { Init = 1, Idle = 2, Back = 3, Animation = 4, OpenNest = 5 };

  // What the popup read about one city at its last opening.
  struct CityInfo {
    int CityId = -1;
    std::vector<int> StoryId;
    CityAimMap Todo;
    std::map<Zone, CityAimMap> Star;
    std::map<Zone, CityAimMap> Progress;
    std::map<Zone, bool> CanTransition;
    std::map<Zone, CityTransitionHandler> OnClickTransition;
    int CountryId = -1;
    // Each partner, and whether the player has it.
    std::vector<std::pair<int, bool>> PartnerIconValue;
    std::vector<int> StoryIconId;
  };

  struct AnimatorInfo {
    Ref<Animator> m_Data;
    float m_Speed = 1;

    static void Describe(ComponentFields<AnimatorInfo>& f);
  };

  // Asked whether a new city is to be announced first: the zone, the choice of a city, and the way back to the list.
  // True when the announcement stands over the list.
  using NextCityAnnouncer = std::function<bool(Zone, std::function<void(int)>, std::function<void()>)>;

  // Builds the list and selects `begin_city_id`. Only from state 0 or Back; otherwise it does nothing.
  Task<> InitPopup(int begin_city_id, NextCityAnnouncer on_show_next_city_popup, CancellationToken ct);

  Observable<PopupBase*> OnClosing() const { return m_OnClosing; }
  // The destination: a city, and its zone.
  Observable<std::pair<int, Zone>> OnSelectCity() const { return m_OnSelectCity; }
  bool IsBusy() const { return m_CurrentState != State::Idle; }
  State CurrentState() const { return m_CurrentState; }
  int SelectCityId() const { return m_SelectCityId; }

  // Opens only once the list is built.
  void Open(bool autoLock) override;
  void ExecClosing(bool can_play_se);
  // False when the popup is in that state already.
  bool TryChangeState(State state);

  Task<std::shared_ptr<Sprite>> LoadFromManagerAsync(AddressableKeyEnum atlas_key, std::string sprite_name,
                                                     CancellationToken ct);
  Task<> LoadCityInformation(int city_id, int index, bool can_transition_night_mode, int country_id,
                             std::vector<std::pair<int, bool>> partner_icon_value, std::vector<int> story_icon_id,
                             CancellationToken ct);

  // Plays a state to its end, and calls `call` once at `call_frame`.
  Task<> PlayAnimToFinishAsync(Ref<Animator> anim, AnimatorStateNameEnum state, bool revert_state_on_finish,
                               int call_frame, std::function<void()> call, CancellationToken ct);

  Ref<CityListCellController> ScrollCtrl() const { return m_ScrollCtrl; }

  static void Describe(ComponentFields<CityListPopup>& f);

 private:
  friend class CityListPopupTest;

  using SpriteRequest = std::shared_ptr<std::shared_ptr<Sprite>>;

  void Awake() override;
  void OnDestroy() override;

  // city_list_popup.cpp
  struct NewCitySprites;
  void RequestCitySprites(int cityId, int countryId, NewCitySprites& sprites, CancellationToken ct);
  Task<> Fetch(AddressableKeyEnum atlasKey, std::string spriteName, SpriteRequest into, CancellationToken ct);
  std::map<int, CityListCellItem> MakeRows();
  void SetUpJorvelButton(CancellationToken ct);
  void LockJorvelButton();
  Task<> countOfRemainJorvelMode(CancellationToken ct);
  Task<> JumpToSelectedCity();

  // city_list_popup_choices.cpp
  void SubscribeChoices();
  bool AcceptsTaps() const { return m_CurrentState == State::Idle; }
  void OnZoneTap(int city, Zone zone, bool canTransition);
  void OnJorvelTap();
  Task<> FlyTo(int city, Zone zone, AnimatorStateNameEnum flight, int frame, std::string sound, bool secondPort);
  Task<> ShowDialog(std::string body);
  void OnArrowTap(Direction2 direction);
  int RowOf(int cityId) const;
  void SetArrowHolderWidth();
  Task<> execArrowAnim();
  void OnStoryTap(int storyId);
  Task<> ReplayStory(int storyId, int cityId);

  // Set in the prefab.
  Ref<JORVEL::Button> m_ButtonClose;
  Ref<CityListCellController> m_ScrollCtrl;
  std::string m_FlagAtlas = "HudAtlas";
  std::string m_PartnerIconAtlas = "PartnerIconAtlas";
  Ref<JORVEL::Button> m_JorvelButton;
  Ref<CanvasGroup> m_JorvelRemainCanvasGroup;
  Ref<Text> m_JorvelRemainText;
  Ref<Animator> m_AnimJorvel;
  OpenStateVector2Dict m_JorvelPosition;
  Ref<CanvasGroup> m_DemoCanvasGroup;
  Ref<Image> m_DemoCityImage;
  std::vector<AnimatorInfo> m_AnimatorInfo;
  Ref<Animator> m_AnimTolby;
  int m_GotoCityAnimPlaySoundFrame = 34;
  int m_GotoJorvelAnimPlaySoundFrame = 40;
  std::string m_GotoCityAnimPlaySoundName = "JV_SE_103";
  std::string m_GotoJorvelAnimPlaySoundName;
  Direction2ImageDict m_ListArrow;
  Ref<Transform> m_ListArrowRoot;
  AnimationCurve m_ListArrowEase;
  float m_ListArrowMoveX = 10;
  float m_ListArrowDuration = 3;
  Vector2 m_ListArrowAspWidth{740, 600};

  State m_CurrentState{};
  Ref<SpriteContainer> m_SpriteContainer;
  Subject<PopupBase*> m_OnClosing;
  Subject<std::pair<int, Zone>> m_OnSelectCity;
  std::map<AddressableKeyEnum, std::vector<std::string>> m_CacheLoadedSpriteName;
  std::map<std::string, std::shared_ptr<Sprite>> m_CachedSprite;
  std::map<AddressableKeyEnum, std::shared_ptr<SpriteAtlas>> m_CachedAtlas;
  std::map<int, CityInfo> m_CachedCityInfo;
  int m_SelectCityId = 0;
  std::map<int, int> m_CityListIndices;
  Subscriptions m_StoryDemoButtonDisposable;
  bool m_CanTransitionJorvelMode = false;
  Subject<std::tuple<int, Zone, bool>> m_OnClickTransition;
  std::map<int, std::shared_ptr<Sprite>> m_CachedSpriteFlag;
  std::map<int, std::shared_ptr<Sprite>> m_CachedSpritePartnerImage;
  std::map<int, std::shared_ptr<Sprite>> m_CachedSpritePartnerIcon;
  std::map<int, std::shared_ptr<Sprite>> m_CachedSpriteStoryIcon;
  int m_LoadedDemoImageCityId = 0;
  bool m_IsPlayDemo = false;
  Routine m_JorvelCountdown;
  // The taps' subscriptions, made once when the popup is made.
  Subscriptions m_ChoiceDisp;
};

}  // namespace jorvel
