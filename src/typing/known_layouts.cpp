/*
 * Reads the layouts and variants of libxkbregistry's evdev rules once, sorts them and keeps them
 * for the process; IsKnownLayout searches that list one entry at a time.
 */
#include "typing/known_layouts.h"

#include <xkbcommon/xkbregistry.h>

#include <algorithm>
#include <memory>

namespace cardsetup {
namespace {

struct RegistryDeleter {
  void operator()(rxkb_context* context) const { rxkb_context_unref(context); }
};

void Silent(rxkb_context*, rxkb_log_level, const char*, va_list) {}

std::vector<KnownLayout> ReadRegistry() {
  std::unique_ptr<rxkb_context, RegistryDeleter> context(rxkb_context_new(RXKB_CONTEXT_NO_FLAGS));
  if (!context) return {};
  rxkb_context_set_log_fn(context.get(), Silent);
  // A failed context or parse gives an empty list, and that list is kept too, so IsKnownLayout
  // then returns false for every name.
  if (!rxkb_context_parse(context.get(), "evdev")) return {};
  std::vector<KnownLayout> layouts;
  for (rxkb_layout* layout = rxkb_layout_first(context.get()); layout != nullptr; layout = rxkb_layout_next(layout)) {
    const char* variant = rxkb_layout_get_variant(layout);
    const char* description = rxkb_layout_get_description(layout);
    // A null variant is the basic layout; it is stored as empty so it compares equal to a parsed
    // name with no variant.
    layouts.push_back({LayoutName{rxkb_layout_get_name(layout), variant == nullptr ? "" : variant},
                       description == nullptr ? "" : description});
  }
  // Each layout first, then its variants.
  std::stable_sort(layouts.begin(), layouts.end(), [](const KnownLayout& a, const KnownLayout& b) {
    if (a.name.layout != b.name.layout) return a.name.layout < b.name.layout;
    // Within one layout this orders only the basic layout before its variants; stable_sort keeps
    // the variants in the registry's order.
    return a.name.variant.empty() && !b.name.variant.empty();
  });
  return layouts;
}

}  // namespace

const std::vector<KnownLayout>& KnownLayouts() {
  static const std::vector<KnownLayout> layouts = ReadRegistry();
  return layouts;
}

bool IsKnownLayout(const LayoutName& name) {
  const std::vector<KnownLayout>& layouts = KnownLayouts();
  return std::any_of(layouts.begin(), layouts.end(), [&](const KnownLayout& known) { return known.name == name; });
}

}  // namespace cardsetup
