// The file requester of the window services: its settings from the platform's tag list, the
// AmigaDOS patterns it filters names with, reading a drawer, and the modal box itself.
#pragma once

#include <string>
#include <vector>

#include "Window.h"

struct FileRequestSettings {
    std::string title = "Select a file";
    std::string drawer, file, pattern = "#?";
    std::string positive = "OK", negative = "Cancel";
    int left = -1, top = -1, width = 0, height = 0;   // pixels; -1 / 0: centred, default size
    bool doPatterns = false;
    bool rejectIcons = false;              // no ".info" files listed
    bool drawersOnly = false;              // only drawers listed: a drawer is chosen
    bool filterDrawers = false;            // the pattern applies to drawers too
    Window *window = nullptr;              // the parent window
    bool sleepWindow = false;              // the parent takes no input and shows it meanwhile
    bool privateIDCMP = false;             // the requester reads its own input (it always does)
};

// Takes over the settings the tags name (others are left as they are). Tags it does not know
// are added to unknown when given, so that a caller's list can be checked for them.
void ReadFileRequestTags(FileRequestSettings &settings, const TagItem *tags, std::vector<uint32_t> *unknown = nullptr);

// AmigaDOS pattern match without regard to case: #? any text, ? one character, #x any number
// of x, (a|b) either, [a-z] a class, ~x not x, ' quotes the next character. A pattern that
// cannot be read matches every name.
bool MatchAmigaPattern(const std::string &pattern, const std::string &name);

struct DrawerEntry {
    std::string name;
    enum Kind { PARENT, DRAWER, FILE, VOLUME } kind;
};
// The entries of a drawer as the requester lists them: the parent entry, drawers sorted by
// name, the files that match the pattern sorted by name, then the volumes RAM: and Dravik:.
// The settings' list options (icons, drawers only, drawers filtered) apply when given. False
// (with error set to the reason) when the drawer cannot be read.
bool ReadDrawer(const std::string &drawer, const std::string &pattern, std::vector<DrawerEntry> &entries,
                std::string &error, const FileRequestSettings *options = nullptr);
// The drawer above a drawer ("Dravik:Formloom" -> "Dravik:", "/a/b" -> "/a").
std::string ParentDrawer(const std::string &drawer);
std::string JoinDrawer(const std::string &drawer, const std::string &name);

// Shows the requester until the person chooses (true, with the drawer and file name) or
// cancels (false). Needs modal input (the terminal, or queued headless input).
bool RunFileRequester(const FileRequestSettings &settings, std::string &drawer, std::string &file);
