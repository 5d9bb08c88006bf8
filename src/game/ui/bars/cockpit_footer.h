// The menu across the bottom of the city. Its buttons dip under the finger, and three of them carry a mark: unread
// mail, to-do rewards and sales. What a tap does is up to its owner.
#pragma once

#include "engine/async/observable.h"
#include "game/core/containers/serializable_dictionary.h"
#include "game/core/define/jorvel_enums.h"
#include "game/ui/bars/cockpit_bar.h"

namespace jorvel {

class Animator;
class Button;
class Graphic;
class Image;

class CockpitFooter : public CockpitBar {
 public:
  enum class Contents { Mail, ToDo, MyRoom, Shop, Menu };
  enum class EasingMode { PressDown, PressUp };
  using ContentsList = std::vector<Contents>;

  void EnableContents(const ContentsList& contents);
  void DisableContents(const ContentsList& contents);
  // Has the marks drawn anew. The to-do mark changes in no other way.
  void RestartUpdateContents(const ContentsList& contents);

  // Passes only the clicks made while the button is enabled.
  Observable<> GetContentsButtonClickEvent(Contents contents) { return At(contents).OnButtonClick(); }
  bool IsEnableContents(Contents contents) { return At(contents).IsEnable(); }
  // True once the mark has taken up a change or a restart.
  bool IsContentsUpdating(Contents contents) { return At(contents).IsStability(); }

  static void Describe(ComponentFields<CockpitFooter>& f);

 private:
  // Where a button goes when it is pressed or let go, and how.
  struct Vec3EasingInfo {
    float m_Duration = 0.125f;
    Ease m_Ease = Ease::OutExpo;
    Vector3 m_Position{0};
    Vector3 m_Scale{1};

    Tween MakeTween(Transform& button) const;
    static void Describe(ComponentFields<Vec3EasingInfo>& f);
  };

  class ButtonInfo {
   public:
    using YesNo = Define::Jorvel::YesNo;
    using YesNoImageDict = SerializableDictionary<YesNo, Ref<Image>>;
    // `Swap` shows one image or the other; `Additive` lays the Yes image over the No image.
    enum class YesNoShowType { Swap, Additive };

    // Without a condition the button has no mark.
    void Init(CockpitFooter& footer, bool (*condition)() = nullptr, bool autoUpdate = false);
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    void RequestUpdate() { ForceUpdate = true; }

    Observable<> OnButtonClick() const { return mClicked; }
    bool IsEnable() const { return mIsEnable; }
    bool IsStability() const { return mIsStability; }

    static void Describe(ComponentFields<ButtonInfo>& f);

   private:
    void SetEnabled(bool enabled);
    void Press(const Vec3EasingInfo& easing);
    Task<> UpdateBadge(bool (*condition)(), bool autoUpdate);
    void DrawBadge(bool yes, bool mayPlay) const;

    Ref<Transform> m_Root;
    Ref<Button> m_Button;
    YesNoImageDict m_YesNoImage;
    Ref<Image> m_ExternalYesImage;
    Ref<Animator> m_ExternalYesAnim;
    bool m_AwakeExternalYesAnimPlay = false;
    YesNoShowType m_YesNoShowType = YesNoShowType::Swap;

    // The graphics that take taps while the button is enabled.
    std::vector<Ref<Graphic>> mTapTargets;
    Tween m_ButtonTween;
    Subject<> mClicked;
    bool mIsEnable = true;
    bool mIsStability = false;
    bool ForceUpdate = false;
  };

  void Awake() override;
  ButtonInfo& At(Contents contents) { return m_Contents.at(static_cast<size_t>(contents)); }
  const Vec3EasingInfo& Easing(EasingMode mode) const { return m_PressEasing.at(static_cast<size_t>(mode)); }

  // In the order of `Contents`, and of `EasingMode`.
  std::vector<ButtonInfo> m_Contents;
  std::vector<Vec3EasingInfo> m_PressEasing;
};

}  // namespace jorvel
