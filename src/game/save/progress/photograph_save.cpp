/*
 * Packs the album's bookkeeping to bytes and back, and keeps the measures that set the album's
 * size. Hooks registered in Describe handle the time: writing stamps the record with the current
 * second, and reading turns that number back into a DateTime. The measures are saved as well, so
 * the last known ones serve until SyncSchedules finds the settings.
 */
#include "game/save/progress/photograph_save.h"

#include "engine/scene/time.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/master/manifests.h"

namespace jorvel::Data::User {

PhotographSave::PhotographSave() : m_SaveTimeStamp(Time::wallClock()) {}

Bytes PhotographSave::Serialize(PhotographSave& photographs) { return ToLz4MessagePack(photographs); }

PhotographSave PhotographSave::Deserialize(ByteSpan bytes) { return FromLz4MessagePack<PhotographSave>(bytes); }

void PhotographSave::Describe(ArrayFields<PhotographSave>& f) {
  f.NeverBlank();
  f("Version", &PhotographSave::Version);
  f("m_SaveTimeStamp", &PhotographSave::m_SaveTimeStamp);
  f("m_StoredLimitedPhotograph", &PhotographSave::m_StoredLimitedPhotograph);
  f("AppendAlbumStep", &PhotographSave::AppendAlbumStep);
  f("m_LockedPhotograph", &PhotographSave::m_LockedPhotograph);
  f("HappeningHistory", &PhotographSave::HappeningHistory);
  f("DefaultPhotoNum", &PhotographSave::DefaultPhotoNum);
  f("AcquirePhotographStep", &PhotographSave::AcquirePhotographStep);
  f("MaxPhotographStep", &PhotographSave::MaxPhotographStep);
  f.BeforeWrite(&PhotographSave::OnBeforeSerialize);
  f.AfterRead(&PhotographSave::OnAfterDeserialize);
}

void PhotographSave::OnBeforeSerialize() { m_SaveTimeStamp = static_cast<double>(DateTimeUtil::NowSeconds()); }

void PhotographSave::OnAfterDeserialize() {
  SaveTimeStamp = DateTimeUtil::UnixTimeStampToDateTime(m_SaveTimeStamp, true);
}

void PhotographSave::SyncSchedules() {
  const auto& settings = GameMain::Statics().mSettingManifest;
  if (!settings) return;
  // With 5 places by default, 10 to an extension and 2 extensions gained, the album holds 5 + 2 *
  // 10 = 25.
  DefaultPhotoNum = settings->photo_default_num;
  AcquirePhotographStep = settings->photo_step_acquire;
  MaxPhotographStep = settings->photo_max_step;
}

void PhotographSave::RegisterLimitedPhotograph(const std::string& id, DateTime taken) {
  // A second photograph for the same id replaces the first one's time.
  m_StoredLimitedPhotograph[id] = ToTimeStamp(taken);
}

int PhotographSave::CompareStoredLimitedPhotograph(const std::string& id, int64_t unixSeconds) const {
  const int64_t* stored = m_StoredLimitedPhotograph.Find(id);
  // Comparing twice avoids the overflow a subtraction could bring: 150 against a stored 100 gives
  // 1 - 0 = 1.
  return stored ? (unixSeconds > *stored) - (unixSeconds < *stored) : 0;
}

}  // namespace jorvel::Data::User
