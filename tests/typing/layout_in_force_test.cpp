// Where the layout in force is found: the X server, then XKB_DEFAULT_LAYOUT, then the console's
// settings, then the reader's own.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "temp_folder.h"
#include "typing/layout_in_force.h"

namespace cardsetup {
namespace {

using testing_support::TempFolder;

// A fake desk whose sources read its own fields, so a test changes one field and asks again;
// Sources captures `this`, so the Desk must outlive what it returns.
struct Desk {
  TempFolder folder;
  std::map<std::string, std::string> variables;
  std::optional<LayoutName> xServer;

  LayoutSources Sources() {
    LayoutSources sources;
    // An X server layout reports ":7" as its display, which the XServer case checks as `where`.
    sources.xServer = [this]() -> std::optional<XServerLayout> {
      if (!xServer) return std::nullopt;
      return XServerLayout{KeyboardLayout::Load(*xServer), ":7"};
    };
    sources.variable = [this](const char* name) -> const char* {
      const auto found = variables.find(name);
      return found == variables.end() ? nullptr : found->second.c_str();
    };
    // The path points into the temp folder; the file exists only once Console writes it.
    sources.consoleSettings = (folder.path() / "keyboard").string();
    return sources;
  }
  void Console(const std::string& text) { folder.File("keyboard", text); }
};

// Sources are added from lowest to highest priority, so each later call shows the new source
// winning; from the console's "fr,us" and "oss," only the first entries are taken.
TEST(LayoutInForce, ComesFromTheFirstSourceThatNamesOne) {
  Desk desk;
  desk.Console("# KEYBOARD CONFIGURATION FILE\nXKBMODEL=\"pc105\"\nXKBLAYOUT=\"fr,us\"\nXKBVARIANT=\"oss,\"\n");
  LayoutInForce found = FindLayoutInForce(desk.Sources());
  EXPECT_EQ(found.origin, LayoutOrigin::ConsoleSettings);
  EXPECT_EQ(found.layout->Name(), (LayoutName{"fr", "oss"}));
  EXPECT_EQ(found.where, (desk.folder.path() / "keyboard").string());

  desk.variables = {{"XKB_DEFAULT_LAYOUT", "de"}, {"XKB_DEFAULT_VARIANT", "nodeadkeys"}};
  found = FindLayoutInForce(desk.Sources());
  EXPECT_EQ(found.origin, LayoutOrigin::Environment);
  EXPECT_EQ(found.layout->Name(), (LayoutName{"de", "nodeadkeys"}));

  desk.xServer = LayoutName{"tr", ""};
  found = FindLayoutInForce(desk.Sources());
  EXPECT_EQ(found.origin, LayoutOrigin::XServer);
  EXPECT_EQ(found.where, ":7");
  EXPECT_EQ(found.layout->Name().layout, "tr");
}

// An unknown name in a higher source is skipped for the next source and kept in `problem` as the
// variable's name and value.
TEST(LayoutInForce, PassesOverALayoutXkbDataDoesNotKnowAndSaysSo) {
  Desk desk;
  desk.variables = {{"XKB_DEFAULT_LAYOUT", "nosuchlayout"}};
  desk.Console("XKBLAYOUT=de\n");
  const LayoutInForce found = FindLayoutInForce(desk.Sources());
  EXPECT_EQ(found.origin, LayoutOrigin::ConsoleSettings);
  EXPECT_EQ(found.problem, "XKB_DEFAULT_LAYOUT: nosuchlayout");
}

// With no source naming a layout, the reader's own is returned and no problem is recorded.
TEST(LayoutInForce, IsTheReadersOwnWhenNothingNamesOne) {
  Desk desk;  // no X server, no variables, no console settings file
  const LayoutInForce found = FindLayoutInForce(desk.Sources());
  EXPECT_EQ(found.origin, LayoutOrigin::NoneFound);
  ASSERT_NE(found.layout, nullptr);
  EXPECT_EQ(found.layout->Name(), READER_LAYOUT);
  EXPECT_TRUE(found.problem.empty());
}

}  // namespace
}  // namespace cardsetup
