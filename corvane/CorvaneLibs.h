// The library handles and the notification record of the helper library. On the platform the
// host program defines the three GUI library handles; on this host the library defines them all,
// and the programs and tests read them through this header (C++ only).
#pragma once

#include <cstdint>

#include "Corvane.h"
#include "Window.h"

extern Library   *IntuitionBase;
extern Interface *IIntuition;
extern Library   *GfxBase;
extern Interface *IGraphics;
extern Library   *GadToolsBase;
extern Interface *IGadTools;

extern uint16_t openedIntuitionLib;
extern uint16_t openedGraphicsLib;
extern uint16_t openedGadToolsLib;

extern Library   *AslBase;
extern Interface *IAsl;
extern Library   *IconBase;
extern Interface *IIcon;
extern Library   *UtilityBase;
extern Interface *IUtility;

// The requester record: the easy requester's settings followed by the notification window.
struct UserInfoRecord {
    EasyStruct es;
    Window    *window;
};
extern UserInfoRecord userinfo;

// Tag numbers of the platform's requesters that the library looks for (ASLFR_Window is with
// the file requester's other tags in Window.h).
constexpr uint32_t ASLFO_TitleText = 0x80080001;
constexpr uint32_t ASLFO_Screen    = 0x80080028;
constexpr uint32_t ASLSM_TitleText = 0x80080001;
constexpr uint32_t ASLSM_Screen    = 0x80080028;

// The IDCMP classes that must not reach a window while a requester is in front of it.
constexpr uint32_t VERIFY_CLASSES = 0x2801;

// Opens the GUI libraries for the length of a call when they are not open yet, and closes what
// it opened; result holds OpenLibs' result (0, or the negative code of the library that failed).
struct GuiLibsForCall {
    bool openedHere = false;
    int  result = 0;
    GuiLibsForCall()
    {
        if (!checkForLibs()) {
            result = OpenLibs();
            openedHere = result == 0;
        }
    }
    ~GuiLibsForCall()
    {
        if (openedHere)
            CloseLibs();
    }
    GuiLibsForCall(const GuiLibsForCall &) = delete;
    GuiLibsForCall &operator=(const GuiLibsForCall &) = delete;
};

// True when a pair of the list (up to TAG_DONE) has the tag.
bool HasTag(const TagItem *tags, uint32_t tag);
