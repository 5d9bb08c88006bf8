// The AR edit screen: it decorates a still picture with stamps, which the player adds, drags about and deletes one by
// one, and with frames, which cover the whole picture. Every change can be taken back, one at a time. The palette of
// both kinds comes from the AR decoration table, each row offered between its start and finish time, with the pictures
// of the stamp atlas.
//
// It lives in the AR snapshot scene beside the camera screen, hidden until the scene's screen switch activates it.
// Nothing is kept: the decorations stay until the scene goes, and the decide button does nothing.
#pragma once

#include <map>
#include <memory>
#include <stack>

#include "engine/async/event.h"
#include "engine/async/observable.h"
#include "engine/tween/tween.h"
#include "game/core/containers/enum_comparer.h"
#include "game/core/containers/serializable_dictionary.h"
#include "game/core/define/jorvel_enums.h"
#include "game/core/scene/component_ex.h"
#include "game/core/scene/posture.h"
#include "game/core/values/ease_util.h"

namespace jorvel {

class CanvasGroup;
class Graphic;
class Image;
class RawImage;
class ScrollRect;
class Sprite;
class SpriteAtlas;
class Texture;
class Toggle;

namespace JORVEL {
class Button;
}

class AREditScreen : public Types::ComponentEx {
 public:
  enum class State { Init, Idle, Back, ShowDialog, Editing };
  enum class EditMode { Decorate, Delete };
  enum class DecorateMode { Stamp, Frame };
  using MinMax = Define::Jorvel::MinMax;
  using DecorateModeComparer = EnumComparer<DecorateMode>;

  static constexpr std::string_view TAB_WINDOW_SCALING_CT_KEY = "AnimationTabWindowScaleCancellationTokenKey";
  static constexpr float kFrameFadeSeconds = 0.5f;
  static constexpr float kArrowSeconds = 0.375f;
  static constexpr Color kDeleteModeTint{0.5f, 0.5f, 0.5f, 1};

  class DecorateBase;
  class DecorateItem;

  // One tab of the palette.
  class DecorateContents {
   public:
    void Initialize(DecorateMode mode);
    void Activate(bool flag);
    void Select(bool enable);
    std::unique_ptr<DecorateBase> GenerateDecorateItem(std::shared_ptr<Sprite> origin, DecorateMode mode) const;
    Event<DecorateMode>& OnSelect() { return m_OnSelect; }

    static void Describe(ComponentFields<DecorateContents>& f);

    Ref<Toggle> m_Selector;
    Ref<CanvasGroup> m_ScrollGroup;
    Ref<ScrollRect> m_ScrollRect;
    Ref<Transform> m_ContentsArea;
    Ref<Transform> m_DecorateArea;
    bool m_IsInit = false;
    DecorateMode m_Mode = DecorateMode::Stamp;
    Event<DecorateMode> m_OnSelect;
  };
  using DecorateModeDecorateContentsDict = SerializableDictionary<DecorateMode, DecorateContents>;

  // One entry of a palette: a picture to tap, which places a decoration of it.
  class DecorateBase {
   public:
    DecorateBase(std::shared_ptr<Sprite> sprite, DecorateMode mode, Ref<Transform> contents, Ref<Transform> area);
    std::unique_ptr<DecorateItem> Instantiate(int id, EditMode default_mode, DecorateMode decorate) const;

    bool IsBusy() const { return IsManualBusy; }
    Event<DecorateBase&>& OnClick() { return m_OnClick; }

    Ref<Image> m_Image;
    Ref<Transform> m_DecorateParent;
    Event<DecorateBase&> m_OnClick;
    bool IsManualBusy = false;
    DecorateMode DecorateType = DecorateMode::Stamp;
  };

  // A decoration on the picture. Deleting or taking one back hides it; it is never removed.
  class DecorateItem {
   public:
    struct ActionData {
      bool Enable = true;
      Types::Posture Posture;
    };

    DecorateItem(int id, std::shared_ptr<Sprite> sprite, Ref<Transform> parent);
    virtual ~DecorateItem() = default;

    virtual DecorateMode DecorateType() const = 0;
    virtual void ChangeMode(EditMode /*mode*/) {}
    // Takes back this decoration's last change; false when it has none left.
    virtual bool Undo(bool is_terminate, DecorateMode next) = 0;

    bool IsBusy() const { return m_HasControl || IsManualBusy; }
    bool IsShown() const { return m_Now.Enable; }
    int ID() const { return mId; }
    Event<int>& OnBeginPress() { return m_OnBeginPress; }
    Event<int, bool>& OnEndPress() { return m_OnEndPress; }

    Ref<Image> m_Image;
    Ref<CanvasGroup> m_CanvasGroup;
    Ref<Transform> m_CacheTransform;
    std::stack<ActionData> m_History;
    ActionData m_Now;
    bool m_HasControl = false;
    Event<int> m_OnBeginPress;
    Event<int, bool> m_OnEndPress;
    Vector2 m_DragStartPosition{0};
    bool IsManualBusy = false;

   protected:
    void SetShown(bool shown);

   private:
    int mId = -1;
  };

  class DecorateStamp : public DecorateItem {
   public:
    DecorateStamp(int id, std::shared_ptr<Sprite> sprite, Ref<Transform> parent, EditMode mode);
    DecorateMode DecorateType() const override { return DecorateMode::Stamp; }
    void ChangeMode(EditMode mode) override { mMode = mode; }
    bool Undo(bool is_terminate, DecorateMode next) override;

   private:
    void OnDown(const PointerEventData& event);
    void OnDrag(const PointerEventData& event);
    void OnUp(const PointerEventData& event);
    void OnExit();
    void EndPress(bool changed);
    float ScreenToUnits() const;

    EditMode mMode = EditMode::Decorate;
    // The press that is under way, and the posture before it.
    std::optional<EditMode> mPressMode;
    Vector2 mPressPosition{0};
    Types::Posture mBefore;
  };

  class DecorateFrame : public DecorateItem {
   public:
    DecorateFrame(int id, std::shared_ptr<Sprite> sprite, Ref<Transform> parent);
    DecorateMode DecorateType() const override { return DecorateMode::Frame; }
    bool Undo(bool is_terminate, DecorateMode next) override;
    void AnimationImageAlpha(bool is_show);

   private:
    Tween m_AnimationImageCTS;
  };

  bool IsBusy() const { return !m_IsInit || m_CurrentState != State::Idle; }
  Observable<> OnBackToMode() const { return m_OnBackToMode; }
  State CurrentState() const { return m_CurrentState; }
  EditMode CurrentMode() const { return m_CurrentMode; }
  MinMax WindowHeightMode() const { return m_SelectWindowHeightMode; }

  // Accepted in Init and Back only. Shows the picture, even an empty one, with the palette lowered on the stamp tab
  // and delete mode off; decorations placed before stay.
  void Activate(bool flag, std::shared_ptr<Texture> tex);
  void SelectTab(DecorateMode mode);
  void SetWindowHeight(MinMax select);
  void Transition(State state) { m_CurrentState = state; }
  void UndoEdit();

  // For tests and the screen's own use: the palette entries by table id, and what has been placed.
  const std::map<int, DecorateBase*>& PaletteEntries() const { return m_DecorateBase; }
  const std::map<int, std::unique_ptr<DecorateItem>>& Decorations() const { return m_DecorateItem; }
  const std::stack<int>& EditHistory() const { return m_EditHistory; }

  static void Describe(ComponentFields<AREditScreen>& f);

 private:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  void WireContents();
  void BuildPalettes(const std::shared_ptr<SpriteAtlas>& atlas);
  std::shared_ptr<Sprite> DecorateImage(const SpriteAtlas& atlas, const std::string& name);
  void Place(DecorateBase& entry);
  void BeginPress(int id);
  void EndPress(int id, bool changed);
  void SetManualBusy(bool busy, int except);
  void SetEditMode(EditMode mode);
  void Show(bool shown);

  void OnClickHelp();
  void OnClickBack();
  void OnClickDelete();
  void OnClickUndo();
  void OnClickDecide() {}
  void OnClickDecorateIO();

  Task<> AnimateWindow(float target, CancellationToken token);
  Task<> AnimateArrow(float target, CancellationToken token);

  State m_CurrentState = State::Init;
  EditMode m_CurrentMode = EditMode::Decorate;
  Ref<JORVEL::Button> m_HelpButton;
  Ref<JORVEL::Button> m_BackButton;
  Ref<JORVEL::Button> m_DeleteButton;
  Ref<JORVEL::Button> m_UndoButton;
  Ref<JORVEL::Button> m_DecideButton;
  Ref<JORVEL::Button> m_DecorateIOButton;
  Ref<RawImage> m_PhotographImage;
  Ref<Transform> m_DecorateWindow;
  Vector2 m_DecorateWindowHeightInterval{0};
  EaseUtil::Ease m_DecorateWindowAnimEase = EaseUtil::Ease::OutSine;
  float m_DecorateWindowAnimSecond = 0.5f;
  DecorateModeDecorateContentsDict m_Contents;
  bool m_IsInit = false;
  Subject<> m_OnBackToMode;
  Ref<CanvasGroup> m_CanvasGroup;
  MinMax m_SelectWindowHeightMode = MinMax::Min;
  std::stack<int> m_EditHistory;
  std::map<int, DecorateBase*> m_DecorateBase;
  std::vector<std::unique_ptr<DecorateBase>> mPaletteEntries;
  std::map<int, std::unique_ptr<DecorateItem>> m_DecorateItem;
  std::vector<Ref<Graphic>> m_DeleteButtonGraphics;
  std::map<std::string, std::shared_ptr<Sprite>> m_LoadedDecorateImage;
  // A delete click switches the mode at the end of its frame, once.
  std::optional<EditMode> mPendingMode;
};

}  // namespace jorvel
