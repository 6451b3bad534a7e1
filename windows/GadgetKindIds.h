// The numbers of the GadTools gadget kinds, shared by the window services and the generator.
#pragma once

constexpr int GENERIC_KIND  = 0;
constexpr int BUTTON_KIND   = 1;
constexpr int CHECKBOX_KIND = 2;
constexpr int INTEGER_KIND  = 3;
constexpr int LISTVIEW_KIND = 4;
constexpr int MX_KIND       = 5;
constexpr int NUMBER_KIND   = 6;
constexpr int CYCLE_KIND    = 7;
constexpr int PALETTE_KIND  = 8;
constexpr int SCROLLER_KIND = 9;
constexpr int SLIDER_KIND   = 11;
constexpr int STRING_KIND   = 12;
constexpr int TEXT_KIND     = 13;
constexpr int NUM_KINDS     = 14;
