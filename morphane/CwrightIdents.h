// CwrightIdents: the C identifiers that the generated program forms from texts of the GUI
// description (project name, source labels, the screen font name), kept apart from the names
// the system headers and the program itself declare and from each other, so that whatever a
// description holds, the program compiles.
//
// The rule, applied everywhere the generator forms a name:
// - The project name keeps only its ASCII letters, digits and "_"; when that is empty or begins
//   with a digit it gets a leading "_"; while any name formed from it (<P>Scr, Open<P>Window,
//   MSG_<P>_STITLE ...) is one the headers or the program declare, it gets a trailing "_".
// - A handler, list or list-memory name whose first character would be a digit gets a leading
//   "_" (_8COLS, _8COLSClicked, _8COLSList). ID macros and catalog names keep the action name.
// - An ID macro that the headers declare (ID_BODY) takes the suffix "Item" on its ID suffix
//   (ID_BODYItem).
// - A handler (menu action or <action>Clicked), list or list-memory name that equals a keyword
//   of C, a name the headers or the program declare, a name formed from the project name, an ID
//   macro, a catalog name or a choice-label array or count of the program (MX_<ID>Lbls,
//   CY_<ID>_CNT, LV<ID>_NUM_ELEMENTS ...) gets the suffix "Item" (OpenItem, intItem).
// - Equal handler names are one handler, declared and defined once (by the first gadget that
//   has it, else the first menu entry), and every gadget or menu entry with it uses it; equal ID
//   macros and equal list names likewise are defined once, by the first gadget. Equal
//   list-memory names (the same label and ID) are one list memory, allocated and freed once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The name is a keyword of C, or one that the included system headers (a generated table) or
// the generated program itself (its template and fixed emitter text) declare.
bool isReservedName(const std::string &name);

// text with a leading "_" when it begins with a digit.
std::string cIdentifier(const std::string &text);

// Reduces a project name in place (at most 79 characters kept) by the rule above.
void normaliseProjectName(char *name);

// The screen font name as the first part of the TextAttr's identifier (<F>): blanks become
// "_", other characters outside letters, digits and "_" are dropped; a leading "_" when it is
// empty or begins with a digit; a trailing "_" while <F><size> is a reserved name.
std::string fontIdentifier();

// text as it may stand inside a comment of the generated program: "*/" is written "* /", a
// carriage return (a line end to a C compiler) a blank.
std::string commentText(const char *text);

// Every name the model's gadgets and menu entries form, by index; built from the model as it
// stands (source labels are cut to their action names in place, as the emitters do).
struct ProgramNames {
    std::vector<std::string> idSuffix;        // ID_<idSuffix>
    std::vector<bool>        idDefined;       // this gadget defines its ID macro
    std::vector<std::string> gadgetHandler;   // empty: no handler
    std::vector<bool>        gadgetDefines;   // this gadget declares and defines its handler
    std::vector<std::string> listName;        // <N>List of a list view
    std::vector<bool>        listDefined;     // declares <N>List: the first with choices of that name
    std::vector<std::string> listMemName;     // <N><I>_lvm of a list view
    std::vector<bool>        listMemOwner;    // fills and frees <N><I>_lvm: the first with choices
    std::vector<std::string> menuHandler;     // empty: no action
    std::vector<bool>        menuDefines;
};
ProgramNames buildProgramNames();
