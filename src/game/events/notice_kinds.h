// How a notice looks and links. `NoticePopup` knows these as `ColorType` and `LinkType`.
#pragma once

#include <cstdint>

namespace jorvel {

// The colour of the header band.
enum class NoticeColorType : int32_t { DarkRed, Edge_Red, Edge_Orange, Edge_Green };
enum class NoticeLinkType : int32_t { WebView, Browser, Deep };

}  // namespace jorvel
