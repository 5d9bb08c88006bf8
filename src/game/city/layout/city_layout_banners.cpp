// The column of event banners: each a copy of the prefab's template, known by an id, ordered by its priority, and
// sliding in and out with the rest of the overlay.
#include <fmt/format.h>

#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/assets/res_manager.h"
#include "game/city/layout/city_layout.h"
#include "game/core/variables/variables.h"
#include "game/ui/widgets/badge.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

using RemainButtonInfo = CityLayout::RemainButtonInfo;

// Where a mark sits on its button: its pivot and both anchors.
Vector2 AlignmentPoint(Alignment alignment) {
  // The vertical share is flipped while the horizontal one is kept, so a share of (1, 0) becomes
  // the point (1, 1) and (0.5, 0.25) becomes (0.5, 0.75).
  const Vector2 share = AlignmentShare(alignment);
  return {share.x, 1 - share.y};
}

// A stream that refuses its subscriber at once, as for a banner that is not there.
Observable<> UnknownBanner(int id) {
  // The id is captured by value because the lambda runs on subscription, after this function has
  // returned. A caller that merely asks for the stream sees no exception; the one that subscribes
  // does.
  return Observable<>([id](const Observer<Unit>&) {
    throw std::out_of_range(fmt::format("[ERROR]{}is not register banner identifier.", id));
  });
}

}  // namespace

// Copies the whole root when the template has one, otherwise just the button. The result starts
// from a default object, so a claimed badge or a Variable on the template doesn't carry over. With
// neither root nor button the copy has no button, and AddBanner turns it down.
RemainButtonInfo RemainButtonInfo::Clone(Ref<Transform> parent, bool show_remain_text, bool hide_on_limit_time,
                                         int priority) const {
  RemainButtonInfo copy;
  if (m_Root) {
    copy.m_Root = &ResManager::InstantiateGameObject(m_Root->sceneObject(), parent)->transform();
    copy.m_Root->sceneObject().SetActive(true);
    // The button is looked up inside the copied root. Taking the template's own m_Button would
    // make every later change land on the template.
    copy.m_Button = copy.m_Root->sceneObject().GetComponentInChildren<JORVEL::Button>(true);
  } else if (m_Button) {
    copy.m_Button = ResManager::InstantiateGameObject(m_Button->sceneObject(), parent)->GetComponent<JORVEL::Button>();
  }
  if (copy.m_Button) {
    copy.m_Button->sceneObject().SetActive(true);
    copy.m_Image = copy.m_Button->GetComponent<Image>();
  }
  copy.Priority = priority;
  if (m_RemainText && copy.m_Button) {
    copy.m_RemainText = copy.m_Button->GetComponentInChildren<Text>(true);
    // The label's parent is switched rather than the label, so whatever surrounds the text appears
    // and disappears with it.
    if (copy.m_RemainText) copy.m_RemainText->transform().parent()->sceneObject().SetActive(show_remain_text);
  }
  copy.m_HideOnLimitTime = hide_on_limit_time;
  return copy;
}

// The shake tween is stopped before the objects it may be moving are destroyed. Destroying the
// root takes the button beneath it along, hence the either-or. Completing m_OnLimitTime last tells
// its subscribers that nothing more will come.
void RemainButtonInfo::Dispose() {
  StopShakeTween();
  if (m_Root) {
    m_Root->sceneObject().Destroy();
  } else if (m_Button) {
    m_Button->sceneObject().Destroy();
  }
  m_OnLimitTime.OnCompleted();
}

// When there is a root, the button's own transform doesn't match; the button counts as the
// identity just for entries without a root.
bool RemainButtonInfo::Equals(Ref<Transform> obj) const {
  if (m_Root) return obj == m_Root;
  return m_Button && obj == &m_Button->transform();
}

void RemainButtonInfo::SetSprite(std::shared_ptr<Sprite> sprite) const {
  if (!m_Button) return;
  const Ref<Image> image = m_Button->GetComponent<Image>();
  // The sprite is applied just when the button's image is also its target graphic; a button that
  // draws through another graphic is left untouched.
  if (!image || Ref<Graphic>(image) != m_Button->targetGraphic()) return;
  image->SetSprite(std::move(sprite));
  image->SetAlpha(1);
  image->SetNativeSize();
  // This must follow SetNativeSize, since the root copies the size that the image has just taken
  // from its sprite.
  if (m_Root) m_Root->SetSizeDelta(image->transform().sizeDelta());
}

void RemainButtonInfo::SetChild(Ref<Variables> v, bool sync_size) {
  // Stored before the checks, so Variable reflects the latest call even when there is no button,
  // and passing null clears it.
  Variable = v;
  if (!m_Button || !v) return;
  Transform& child = v->transform();
  // The child keeps no world placement from where it was made: after the move its position,
  // rotation and scale are reset so that it sits squarely on the button.
  child.SetParent(&m_Button->transform(), false);
  child.SetLocalPosition(Vector3(0));
  child.SetLocalEulerAngles(Vector3(0));
  child.SetLocalScale(Vector3(1));
  v->sceneObject().SetLayer(m_Button->sceneObject().layer());
  if (!sync_size) return;
  // Here the button, and the root if there is one, take the size of the content, not the other way
  // round.
  m_Button->transform().SetSizeDelta(child.sizeDelta());
  if (m_Root) m_Root->SetSizeDelta(child.sizeDelta());
}

// The root is the object that sits directly in the column, so it is the one to move. Reordering
// the button inside its root would leave the column as it was.
void RemainButtonInfo::SetSibling(int sibling) const {
  const Ref<Transform> moved = m_Root ? m_Root : ButtonTransform();
  if (moved) moved->SetSiblingIndex(sibling);
}

Ref<Badge> RemainButtonInfo::SetBadge(Define::Jorvel::BadgeType type, Alignment alignment, Vector2 pos) {
  return MakeBadge(type, alignment, pos, false);
}

Ref<Badge> RemainButtonInfo::SetNumBadge(Define::Jorvel::BadgeType type, Alignment alignment, Vector2 pos) {
  return MakeBadge(type, alignment, pos, true);
}

// The template's button carries a badge that nothing has claimed; the first call claims and places it.
Ref<Badge> RemainButtonInfo::MakeBadge(Define::Jorvel::BadgeType type, Alignment alignment, Vector2 pos,
                                       bool numbered) {
  // Once a badge is claimed, later calls return it unchanged and ignore their type, alignment,
  // position and numbering. SetBadge followed by SetNumBadge therefore still gives the plain mark.
  if (m_Badge || !m_Button) return m_Badge;
  m_Badge = m_Button->GetComponentInChildren<Badge>(true);
  if (!m_Badge) return nullptr;
  m_Badge->BadgeType = type;
  Transform& mark = m_Badge->transform();
  const Vector2 point = AlignmentPoint(alignment);
  // Pivot and both anchors share one point, so pos is an offset from that point of the button.
  // With the point (1, 1), a pos of (-5, -5) moves the mark's own corner 5 units in on both axes.
  mark.SetPivot(point);
  mark.SetAnchors(point, point);
  mark.SetAnchoredPosition(pos);
  if (const Ref<Text> count = m_Badge->GetComponentInChildren<Text>(true)) count->sceneObject().SetActive(numbered);
  if (!numbered) {
    const Ref<Image> image = m_Badge->GetComponent<Image>();
    // The sprite arrives through a callback, possibly after this method has returned the badge, so
    // the callback holds the image itself and checks it again before use.
    ResManager::Instance().AddressableLoadAsset<SpriteAtlas>(
        AddressableKeyEnum::HudAtlas, [image](std::shared_ptr<SpriteAtlas> atlas) {
          if (!atlas || !image) return;
          image->SetSprite(atlas->GetSprite("NoticeExclamationMark"));
          image->SetNativeSize();
        });
  }
  m_Badge->sceneObject().SetActive(true);
  return m_Badge;
}

int CityLayout::CreateBanner(std::shared_ptr<Sprite> graphic, int priority) {
  if (!m_BannerParent) return BANNER_ID_NONE;
  return AddBanner(m_BannerBaseInfo.Clone(m_BannerParent, false, false, priority), std::move(graphic));
}

int CityLayout::CreateBanner(std::shared_ptr<Sprite> graphic, TimeSpan span, bool hide_on_limit_time, int priority) {
  if (!m_BannerParent) return BANNER_ID_NONE;
  const int id = AddBanner(m_BannerBaseInfo.Clone(m_BannerParent, true, hide_on_limit_time, priority), graphic);
  // The countdown looks its banner up by id, so it can start just after AddBanner has stored the
  // entry.
  if (id != BANNER_ID_NONE) StartBannerCountdown(id, span, {});
  return id;
}

// With a finishing text the banner is cloned with hide_on_limit_time off, and the text is handed
// on to the countdown.
int CityLayout::CreateBanner(std::shared_ptr<Sprite> graphic, TimeSpan span, std::string finish_text, int priority) {
  if (!m_BannerParent) return BANNER_ID_NONE;
  const int id = AddBanner(m_BannerBaseInfo.Clone(m_BannerParent, true, false, priority), graphic);
  if (id != BANNER_ID_NONE) StartBannerCountdown(id, span, std::move(finish_text));
  return id;
}

// An empty banner is created first and filled when the prefab arrives, so its id and its place in
// the column exist during the load. A failed load still returns the id, with the banner left
// empty.
Task<int> CityLayout::CreateBanner(AddressableKeyEnum address, int priority, CancellationToken ct,
                                   bool _initial_active) {
  if (address == AddressableKeyEnum{}) co_return BANNER_ID_NONE;
  const int id = CreateBanner(nullptr, priority);
  if (id == BANNER_ID_NONE) co_return id;
  // Shared between the callback and this coroutine, so neither depends on the other's lifetime to
  // read or set it.
  const auto arrived = std::make_shared<bool>(false);
  ResManager::Instance().AddressableLoadAsset<Prefab>(
      address,
      Bind(this,
           [this, id, arrived, _initial_active](std::shared_ptr<Prefab> prefab) {
             *arrived = true;
             // The banner may have been removed during the load. The arrival flag is set before
             // this check, so the waiting coroutine resumes in that case too.
             if (!prefab || !m_BannerDict.contains(id)) return;
             const Ref<SceneObject> content = ResManager::InstantiateGameObject(prefab);
             content->SetActive(_initial_active);
             m_BannerDict.at(id).SetChild(content->GetComponent<Variables>(), true);
             // Content without Variables makes SetChild return early, so it is attached to the
             // button here, without the reset of placement or the matching of sizes.
             if (!m_BannerDict.at(id).Variable) content->transform().SetParent(m_BannerDict.at(id).ButtonTransform());
           }),
      CachePriority::Scene);
  co_await WithCancellation(ct, WaitUntil([arrived] { return *arrived; }));
  OptimizeBannerSibling();
  co_return id;
}

int CityLayout::AddBanner(const RemainButtonInfo& banner, std::shared_ptr<Sprite> graphic) {
  const Ref<Transform> button = banner.ButtonTransform();
  if (!button) return BANNER_ID_NONE;
  if (graphic) banner.SetSprite(std::move(graphic));
  m_AppearDict.insert_or_assign(button, AppearObjectInfo{.m_Distance = m_AppearBannerRange});
  RegisterAppearPosition(button);
  // The search starts at the number of banners and climbs past ids in use. With 0, 1 and 2 present
  // and 1 removed, the size is 2, 2 is taken, and the new id is 3. Had 2 been removed instead, 2
  // would be handed out again, so an id identifies a banner just while it exists.
  int id = static_cast<int>(m_BannerDict.size());
  while (m_BannerDict.contains(id)) ++id;
  m_BannerDict.emplace(id, banner);
  OptimizeBannerSibling();
  return id;
}

void CityLayout::StartBannerCountdown(int id, TimeSpan span, std::string finish_text) {
  // The key joins the prefix and the id, and RemoveBanner cancels under the same key. The task
  // works on the entry held in m_BannerDict, so it has to be cancelled before that entry is
  // erased.
  const CancellationToken token = GetCancellationToken(fmt::format("{}{}", BANNER_CT_KEY, id), true);
  StartTask(token, m_BannerDict.at(id).RemainTimeAsync(span, std::move(finish_text)));
}

// Lower priorities higher up; equal ones in the order of their ids.
void CityLayout::OptimizeBannerSibling() {
  if (m_BannerDict.size() <= 1) return;
  std::vector<const RemainButtonInfo*> order;
  for (const auto& [id, banner] : m_BannerDict) order.push_back(&banner);
  // Priorities 5, 1, 5 for ids 0, 1, 2 give the order 1, 0, 2, which then receive the sibling
  // indices 0, 1, 2. Indices are assigned upwards and capped at the last child.
  std::ranges::stable_sort(order, {}, &RemainButtonInfo::Priority);
  const int last = m_BannerParent ? m_BannerParent->childCount() - 1 : 0;
  for (int sibling = 0; const RemainButtonInfo* banner : order) banner->SetSibling(std::min(sibling++, last));
}

void CityLayout::SetBannerPriority(int id, int priority) {
  const auto found = m_BannerDict.find(id);
  if (found == m_BannerDict.end()) return;
  found->second.Priority = priority;
  OptimizeBannerSibling();
}

Ref<Badge> CityLayout::AddBannerBadge(int id, Define::Jorvel::BadgeType type, Alignment alignment, float x, float y) {
  const auto found = m_BannerDict.find(id);
  return found == m_BannerDict.end() ? nullptr : found->second.SetBadge(type, alignment, {x, y});
}

Ref<Badge> CityLayout::AddNumBannerBadge(int id, Define::Jorvel::BadgeType type, Alignment alignment, float x,
                                         float y) {
  const auto found = m_BannerDict.find(id);
  return found == m_BannerDict.end() ? nullptr : found->second.SetNumBadge(type, alignment, {x, y});
}

bool CityLayout::RemoveBanner(int id) {
  const auto found = m_BannerDict.find(id);
  if (found == m_BannerDict.end()) return false;
  // The button's transform is the key of both appearance tables, so their entries go first, while
  // it still exists. Then the countdown is cancelled, the objects are destroyed, and the entry is
  // erased last because Dispose runs on it.
  if (const Ref<Transform> button = found->second.ButtonTransform()) {
    m_AppearPosition.erase(button);
    m_AppearDict.erase(button);
  }
  CancelAsync(fmt::format("{}{}", BANNER_CT_KEY, id));
  found->second.Dispose();
  m_BannerDict.erase(found);
  return true;
}

void CityLayout::ClearBanner() {
  while (!m_BannerDict.empty()) RemoveBanner(m_BannerDict.begin()->first);
}

Observable<> CityLayout::OnClickBanner(int id) const {
  const auto found = m_BannerDict.find(id);
  return found == m_BannerDict.end() ? UnknownBanner(id) : found->second.OnClick();
}

Observable<> CityLayout::OnBannerLimitTime(int id) const {
  const auto found = m_BannerDict.find(id);
  return found == m_BannerDict.end() ? UnknownBanner(id) : found->second.OnLimitTime();
}

Ref<Transform> CityLayout::GetBanner(int id) const {
  const auto found = m_BannerDict.find(id);
  return found == m_BannerDict.end() ? nullptr : found->second.ButtonTransform();
}

// The name goes to the root when there is one, unlike GetBanner, which returns the button's
// transform.
void CityLayout::SetBannerName(int id, std::string name) {
  const auto found = m_BannerDict.find(id);
  if (found == m_BannerDict.end()) return;
  const RemainButtonInfo& banner = found->second;
  const Ref<Transform> named = banner.m_Root ? banner.m_Root : banner.ButtonTransform();
  if (named) named->sceneObject().SetName(std::move(name));
}

// Null for an unknown id, and also for a banner whose prefab is still loading or carries no
// Variables.
Ref<Variables> CityLayout::GetBannerVariables(int id) const {
  const auto found = m_BannerDict.find(id);
  return found == m_BannerDict.end() ? nullptr : found->second.Variable;
}

}  // namespace jorvel
