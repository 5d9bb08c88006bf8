/*
 * Builds the table of tutorial pages from short rows. The `Page` helpers derive the wording keys
 * and sprite names from a topic and an atlas key, so a row states little more than its number,
 * topic and picture. The table is filled during static initialisation, so initialisers of globals
 * in other source files must not read it.
 */
#include "game/story/tutorial_flags.h"

#include "game/assets/keys/addressable_keys.h"

namespace jorvel::Define::TutorialFlag {
namespace {

using Key = AddressableKeyEnum;
using PageData = TutorialData::TutorialPageData;

// The atlas holds one sprite, which has its name.
std::string SpriteOf(Key atlas) {
  // Cuts the address at its last "Atlas": `FooAtlas` gives `Foo`. An address without that word is
  // kept whole, since `rfind` then returns `npos`.
  const std::string name(AddressableKeyHelper::GetAddress(atlas));
  return name.substr(0, name.rfind("Atlas"));
}

// Topic PUZZLE_PIECE gives the keys TUTORIAL_PUZZLE_PIECE_TITLE and TUTORIAL_PUZZLE_PIECE_BODY; a
// page with the body "BODY01" keeps the title and changes the text. Both language slots get the
// same picture.
PageData Page(int progressNo, const std::string& topic, Key picture, const std::string& body = "BODY") {
  const std::string prefix = "TUTORIAL_" + topic + "_";
  return {progressNo, prefix + "TITLE", prefix + body, picture, picture, SpriteOf(picture), SpriteOf(picture)};
}

// For a picture that has words in it.
PageData Page(int progressNo, const std::string& topic, Key japanese, Key english) {
  // Called with three arguments, this picks the helper above, which fills both languages; then
  // only the English picture is replaced. The wording keys stay the same for both.
  PageData page = Page(progressNo, topic, japanese);
  page.atlaskeyEN = english;
  page.spriteNameEN = SpriteOf(english);
  return page;
}

}  // namespace

// Pages appear in the order listed, and neighbours with the same atlas keep the picture while the
// text changes. A topic need not match its row's id: the second page of MAP_PHOTOMODE uses the
// MAP_HIDDEN wording, the last of MAP_JORVELMODE3 that of MAP_JORVELMODE4, and PRESENTCARNIVAL
// that of PUZZLE_PRESENT. Renaming an id therefore does not rename its wording keys.
const std::map<Id, TutorialData> TutorialDataTbl{
    {Id::PUZZLE_PIECE, {{Page(10001, "PUZZLE_PIECE", Key::TutorialPieceAtlas)}}},
    {Id::PUZZLE_UNITED, {{Page(10003, "PUZZLE_UNITED", Key::TutorialUniteAtlas)}}},
    {Id::PUZZLE_GRAVITY, {{Page(11001, "PUZZLE_GRAVITY", Key::TutorialGravityAtlas)}}},
    {Id::PUZZLE_WARP, {{Page(11007, "PUZZLE_WARP", Key::TutorialWarpAtlas)}}},
    {Id::PUZZLE_FENNICK, {{Page(10004, "PUZZLE_FENNICK", Key::TutorialFennickAtlas)}}},
    {Id::MAP_DEADLINE1,
     {{Page(21001, "MAP_DEADLINE1", Key::TutorialMapDeadline1Atlas),
       Page(21001, "MAP_DEADLINE1", Key::TutorialMapDeadline1Atlas, "BODY01"),
       Page(21001, "MAP_DEADLINE1", Key::TutorialMapDeadline1Atlas, "BODY02")}}},
    {Id::MAP_DEADLINE2, {{Page(21002, "MAP_DEADLINE2", Key::TutorialMapDeadline2Atlas)}}},
    {Id::PUZZLE_SP, {{Page(10002, "PUZZLE_SP", Key::TutorialSPAtlas)}}},
    {Id::MAP_HFRIEND,
     {{Page(20006, "MAP_HFRIEND", Key::TutorialMapHFriendAtlas),
       Page(20006, "MAP_HFRIEND", Key::TutorialMapHFriendAtlas, "BODY01")}}},
    {Id::MAP_PHOTOMODE,
     {{Page(20002, "MAP_PHOTOMODE", Key::TutorialMapPhotoModeAtlas, Key::TutorialMapPhotoMode_eAtlas),
       Page(20003, "MAP_HIDDEN", Key::TutorialMapHiddenAtlas)}}},
    {Id::MAP_HIDDEN, {{Page(21009, "MAP_HIDDEN", Key::TutorialMapHiddenAtlas, "BODY_NEW")}}},
    {Id::MAP_HAPPENING, {{Page(21003, "MAP_HAPPENING", Key::TutorialMapHappeningAtlas)}}},
    {Id::MAP_SOUVENIR, {{Page(20004, "MAP_SOUVENIR", Key::TutorialMapSouvenirAtlas)}}},
    {Id::MAP_TODO, {{Page(21004, "MAP_TODO", Key::TutorialMapToDoAtlas, Key::TutorialMapToDo_eAtlas)}}},
    {Id::MAP_NIGHTMODE1, {{Page(20005, "MAP_NIGHTMODE1", Key::TutorialMapNightMode1Atlas)}}},
    {Id::MAP_NIGHTMODE2,
     {{Page(21005, "MAP_NIGHTMODE2", Key::TutorialMapNightMode2Atlas),
       Page(21005, "MAP_NIGHTMODE2", Key::TutorialMapNightMode2Atlas, "BODY01")}}},
    {Id::MAP_JORVELMODE1, {{Page(90001, "MAP_JORVELMODE1", Key::TutorialMapJorvelMode1Atlas)}}},
    {Id::MAP_JORVELMODE2, {{Page(90001, "MAP_JORVELMODE2", Key::TutorialMapJorvelMode2Atlas)}}},
    {Id::MAP_JORVELMODE3,
     {{Page(21006, "MAP_JORVELMODE3", Key::TutorialMapJorvelMode3Atlas),
       Page(21006, "MAP_JORVELMODE3", Key::TutorialMapJorvelMode3Atlas, "BODY01"),
       Page(21006, "MAP_JORVELMODE4", Key::TutorialMapJorvelMode3Atlas)}}},
    {Id::MAP_FRIEND, {{Page(21007, "MAP_FRIEND", Key::TutorialMapFriendAtlas, Key::TutorialMapFriend_eAtlas)}}},
    {Id::PUZZLE_BOOSTER, {{Page(10006, "PUZZLE_BOOSTER", Key::TutorialBoosterAtlas)}}},
    {Id::MAP_PARTNER, {{Page(21008, "MAP_PARTNER", Key::TutorialMapPartnerAtlas)}}},
    {Id::PRESENTCARNIVAL, {{Page(11012, "PUZZLE_PRESENT", Key::TutorialPresentAtlas)}}},
};

}  // namespace jorvel::Define::TutorialFlag
