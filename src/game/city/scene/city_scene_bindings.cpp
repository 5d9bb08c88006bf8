// What start-up wires to the state machine: the overlay, the header and the footer as they arrive, what goes with the
// scene when it is destroyed, and the watch that refreshes the server's schedules while the player idles in the hub.
#include "engine/prefab/prefab.h"
#include "engine/ui/canvas.h"
#include "game/assets/res_manager.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/define/jorvel.h"
#include "game/core/extensions.h"
#include "game/core/not_built_yet.h"
#include "game/core/variables/variables.h"
#include "game/events/notices/notice_board.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/sales/sale_notice_item.h"
#include "game/ui/bars/cockpit_footer.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {
namespace {

using LayoutType = CitySceneController::LayoutType;
using Contents = CockpitHeader::Contents;

constexpr size_t Bit(LayoutType type) { return static_cast<size_t>(type); }

// The sibling index of a layer, or of what stands for it when it is missing.
int SiblingOf(const Ref<Variables>& layer, int offset) { return layer->transform().siblingIndex() + offset; }

}  // namespace

Task<> CitySceneController::CreateScreen(std::shared_ptr<StartUpContext> context) {
  ResManager& res = ResManager::Instance();
  context->depth = {};
  context->loading.reset();
  if (m_Backward) {
    const float z = m_Backward->transform().localPosition().z;
    context->depth = {z, z, z};
    context->loading.set(Bit(LayoutType::Backward));
    res.AddressableLoadAsset<Prefab>(
        AddressableKeyEnum::City_Layout,
        Bind(this, [this, context](std::shared_ptr<Prefab> prefab) { CreateOverlay(prefab, context); }));
  }
  if (m_Middle) context->depth[1] = context->depth[2] = m_Middle->transform().localPosition().z;
  if (m_Forward) context->depth[2] = m_Forward->transform().localPosition().z;
  context->loading.set(Bit(LayoutType::Footer));
  res.AddressableLoadAsset<Prefab>(AddressableKeyEnum::CockpitFooter,
                                   Bind(this, [this, context](std::shared_ptr<Prefab> prefab) {
                                     CreateFooter(prefab, *context);
                                     context->loading.reset(Bit(LayoutType::Footer));
                                   }));
  context->loading.set(Bit(LayoutType::Header));
  res.AddressableLoadAsset<Prefab>(AddressableKeyEnum::CockpitHeader,
                                   Bind(this, [this, context](std::shared_ptr<Prefab> prefab) {
                                     CreateHeader(prefab, *context);
                                     context->loading.reset(Bit(LayoutType::Header));
                                   }));
  co_return;
}

Ref<Transform> CitySceneController::BarParent() const {
  return m_DefaultCanvas ? Ref<Transform>(&m_DefaultCanvas->transform()) : Ref<Transform>(&transform());
}

void CitySceneController::CreateOverlay(const std::shared_ptr<const Prefab>& prefab,
                                        std::shared_ptr<StartUpContext> context) {
  NotBuiltYet("CityLayout, the city's overlay");
  (void)prefab;
  context->loading.reset(Bit(LayoutType::Backward));
}

void CitySceneController::CreateFooter(const std::shared_ptr<const Prefab>& prefab, const StartUpContext& context) {
  if (prefab) m_Footer = ResManager::InstantiateGameObject(prefab, BarParent())->GetComponent<CockpitFooter>();
  if (m_Footer) {
    Vector3 at = m_Footer->transform().localPosition();
    at.z = (context.depth[0] + context.depth[1]) / 2;
    m_Footer->transform().SetLocalPosition(at);
    m_Footer->Show();
    if (m_Backward) {
      m_Footer->transform().SetSiblingIndex(SiblingOf(m_Backward, 1));
    } else if (m_Middle) {
      m_Footer->transform().SetSiblingIndex(std::max(SiblingOf(m_Middle, -1), 0));
    } else if (m_Forward) {
      m_Footer->transform().SetSiblingIndex(std::max(SiblingOf(m_Forward, -1), 0));
    }
  }
  RxDisposable() += m_OnDestroy.Subscribe(this, [this] {
    if (m_Footer) m_Footer->sceneObject().Destroy();
    m_Footer = nullptr;
  });
}

void CitySceneController::CreateHeader(const std::shared_ptr<const Prefab>& prefab, const StartUpContext& context) {
  if (prefab) m_Header = ResManager::InstantiateGameObject(prefab, BarParent())->GetComponent<CockpitHeader>();
  if (!m_Header) return;
  Vector3 at = m_Header->transform().localPosition();
  at.z = (context.depth[1] + context.depth[2]) / 2;
  m_Header->transform().SetLocalPosition(at);
  if (m_Middle) {
    m_Header->transform().SetSiblingIndex(SiblingOf(m_Middle, 1));
  } else if (m_Backward) {
    m_Header->transform().SetSiblingIndex(SiblingOf(m_Backward, 1));
  } else if (m_Forward) {
    m_Header->transform().SetSiblingIndex(std::max(SiblingOf(m_Forward, -1), 0));
  }
  BindHeader();
  RxDisposable() += m_OnDestroy.Subscribe(this, [this] {
    if (m_Header) m_Header->sceneObject().Destroy();
    m_Header = nullptr;
  });
}

bool CitySceneController::PassesMapGate() const { return !m_CityCtrl || !m_CityCtrl->IsBusy(); }

bool CitySceneController::PassesSceneGate() const { return !IsBusy() && PassesMapGate(); }

void CitySceneController::BindHeader() {
  const auto bind = [this](Contents contents, auto action) {
    RxDisposable() += m_Header->OnClickContentsButtonAsObservable(contents)
                          .Where([this] { return PassesMapGate(); })
                          .Subscribe(this, action);
  };
  bind(Contents::Heart, [this] {
    const Data::User::Item& items = *Data::UserData::Instance().mItem;
    if (items.IsNormalLifeFull() || items.IsInfinityLifeEnable()) return m_Header->ShowHeartIsFull();
    ChangeMode(StateMode::BuyHeart);
  });
  bind(Contents::Coin, [this] { ChangeMode(StateMode::BuyCoin); });
  bind(Contents::UserIcon, [this] { ChangeMode(StateMode::MyRoom); });
  bind(Contents::StarTrunk, [this] { ChangeMode(StateMode::StarTrunk); });
}

void CitySceneController::ShowMapJorvelImage(bool /*shown*/) {
  if (m_CityLayout) NotBuiltYet("CityLayout::ShowMapJorvelImage and HideMapJorvelImage");
}

void CitySceneController::HideOverlayForLanding() {
  if (m_CityLayout) NotBuiltYet("CityLayout::HideStageButton and DisappearAsync");
}

Task<> CitySceneController::UpdateScheduleAsync(CancellationToken ct) {
  ScheduleManager& schedules = ScheduleManager::Instance();
  // A fetch of another caller that is still open is joined, so the wait always ends.
  if (schedules.NeedUpdate()) {
    co_await WithCancellation(ct, schedules.Refresh());
  } else {
    schedules.SetDirtyChangeActions();
  }
  const Completion<> checked;
  schedules.StartCheckFinishedEvents(
      Bind(this,
           [](const ScheduleManager::Schedule& schedule, std::shared_ptr<Data::User::IEventSave> save,
              std::shared_ptr<PresentCarnivalData> data) {
             (void)schedule, (void)save, (void)data;
             NotBuiltYet("the closing rewards of an event that has ended");
           }),
      [checked](bool changed) {
        if (changed) UserDataManager::Instance().Save(false);
        checked();
      });
  co_await WithCancellation(ct, AsTask(checked));
}

Task<> CitySceneController::SubscribeSchedule() {
  const auto [key, token] = GetCancellationToken();
  const auto idle = [this] { return mMode == StateMode::City && !IsBusy(); };
  co_await WithCancellation(token, WaitUntil(idle));
  while (!token.IsCancelled()) {
    co_await WithCancellation(token, WaitRealSeconds(m_SubscribeScheduleSecondInterval));
    co_await WithCancellation(token, WaitUntil(idle));
    ScheduleManager::Instance().ClearResponce();
    NoticeBoard::Clear();
    co_await UpdateScheduleAsync(token);
  }
}

void CitySceneController::SubscribeScheduleHandlers() {
  NotBuiltYet("the city's handlers of the schedules' events: event banners, notices and closing rewards");
}

void CitySceneController::AddSaleNotice(const SaleNoticeItem& /*item*/) {
  NotBuiltYet("the notice of a sale in the city");
}

}  // namespace jorvel
