/*
 * Binds the stored field names to the members of the decoration table at its three levels: the
 * groups, a group's version and rows, and the single row with its times.
 */
#include "game/master/collection/ar_decoration_datas.h"

namespace jorvel {

void ARDecorationDatas::Describe(ArrayFields<ARDecorationDatas>& f) { f("dict", &ARDecorationDatas::dict); }

void ARDecorationDatas::ARDecorationData::Describe(ArrayFields<ARDecorationData>& f) {
  f("version", &ARDecorationData::version);
  f("datas", &ARDecorationData::datas);
}

void ARDecorationDatas::ARDecorationData::Data::Describe(ArrayFields<Data>& f) {
  f("id", &Data::id);
  f("order", &Data::order);
  f("imagename", &Data::imagename);
  f("starttime", &Data::starttime);
  f("finishtime", &Data::finishtime);
}

}  // namespace jorvel
