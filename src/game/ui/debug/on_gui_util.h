// Widgets for debug screens that need no prefab: each is shown in the frames in which it is called, over all else.
//
//   void Update() override { if (OnGUIUtil::button(20, 20, 200, 60, "Win")) Win(); }
//
// Places are in the reference screen of 691 x 1383, from its top left. Widgets are told apart by the order of the
// calls.
#pragma once

#include <string>

#include "engine/async/callback.h"
#include "engine/text/text_layout.h"

namespace jorvel::OnGUIUtil {

// True once for each click.
bool button(float x, float y, float width, float height, const std::string& label);
void box(float x, float y, float width, float height, const std::string& label,
         Alignment alignment = Alignment::UpperCenter, float fontSize = 24);
// Gives the text as it has been edited.
std::string textfield(float x, float y, float width, float height, const std::string& text);

// A label and its steps, from the largest up to the largest down. Any callback may be empty.
void udbutton(float x, float y, const std::string& label, Callback<> onLabel, Callback<> up2, Callback<> up,
              Callback<> down, Callback<> down2);
void udbutton2(float x, float y, const std::string& label, Callback<> onLabel, Callback<> up3, Callback<> up2,
               Callback<> up, Callback<> down, Callback<> down2, Callback<> down3);

}  // namespace jorvel::OnGUIUtil
