// The album's size and bookkeeping. The photographs themselves are files of their own.
#pragma once

#include "engine/codec/record.h"

namespace jorvel::Data::User {

class PhotographSave {
 public:
  static constexpr int STORY_ID_NONE = -1;

  PhotographSave();

  static Bytes Serialize(PhotographSave& photographs);
  static PhotographSave Deserialize(ByteSpan bytes);
  static void Describe(ArrayFields<PhotographSave>& f);
  // Forgets the limited photographs.
  void InitWork() { m_StoredLimitedPhotograph.clear(); }

  // The album's places now, and with every extension.
  int MaxManualPhotographCount() const { return DefaultPhotoNum + AppendAlbumStep * AcquirePhotographStep; }
  int MaxStepManualPhotographCount() const { return DefaultPhotoNum + MaxPhotographStep * AcquirePhotographStep; }
  // Takes the album's measures from the server's settings, once they are loaded.
  void SyncSchedules();

  void RegisterLimitedPhotograph(const std::string& id, DateTime taken);
  // -1, 0 or 1 as the time is before, at or after the stored one; 0 for an unknown id.
  int CompareStoredLimitedPhotograph(const std::string& id, int64_t unixSeconds) const;

  int32_t Version = 0;
  // In Unix seconds.
  double m_SaveTimeStamp = 0;
  // When each event's photograph was taken, in Unix seconds.
  OrderedMap<std::string, int64_t> m_StoredLimitedPhotograph;
  // Extensions gained.
  int32_t AppendAlbumStep = 0;
  // File names.
  std::vector<std::string> m_LockedPhotograph;
  // How many happenings the player has met.
  int32_t HappeningHistory = 0;
  int32_t DefaultPhotoNum = 5;
  // The places in one extension, and the most extensions.
  int32_t AcquirePhotographStep = 0;
  int32_t MaxPhotographStep = 0;
  // Not saved.
  DateTime SaveTimeStamp;

 private:
  void OnBeforeSerialize();
  void OnAfterDeserialize();
};

}  // namespace jorvel::Data::User
