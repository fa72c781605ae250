/*
 * Tests the HID report descriptor parsers against hand-written descriptors. One table checks the
 * per-kind report lengths: each is one byte more than the largest report of that kind, and that
 * extra byte is there even when reports are unnumbered. The same table checks that truncated,
 * unbalanced, reserved or oversized descriptors give no result. The layout test checks the
 * top-level collection usages and the per-id report sizes. A second table checks ReaderReportsOf,
 * which accepts a node only when the node as a whole qualifies.
 */
#include "link/report_descriptor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "link/reader_interfaces.h"
#include "sample_descriptors.h"

namespace cardsetup {
namespace {

using Bytes = std::vector<std::uint8_t>;


// Boot mouse: 3-byte input report, nested collections.
const Bytes BOOT_MOUSE{0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01,
                       0x29, 0x03, 0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01,
                       0x75, 0x05, 0x81, 0x01, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x81, 0x25, 0x7F,
                       0x75, 0x08, 0x95, 0x02, 0x81, 0x06, 0xC0, 0xC0};

// Vendor page, 8 bytes each way: the card reader's configuration interface.
const Bytes VENDOR_8{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00,
                     0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0x09, 0x03, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
                     0x08, 0x95, 0x08, 0x91, 0x02, 0xC0};

// Generic vendor device with 64-byte reports each way.
const Bytes VENDOR_64{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00,
                      0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x09, 0x03, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
                      0x08, 0x95, 0x40, 0x91, 0x02, 0xC0};

// Composite with report ids: mouse (id 1, 4 bytes in), keyboard (id 2, 8 in, 1 out), consumer
// control (id 3, 2 bytes in).
const Bytes COMPOSITE_NUMBERED{
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x03,
    0x15, 0x00, 0x25, 0x01, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x05, 0x81, 0x01, 0x05, 0x01,
    0x09, 0x30, 0x09, 0x31, 0x09, 0x38, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03, 0x81, 0x06, 0xC0, 0xC0,
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x02, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x05, 0x75, 0x01, 0x05, 0x08,
    0x19, 0x01, 0x29, 0x05, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06, 0x75, 0x08, 0x15, 0x00,
    0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0,
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x03, 0x15, 0x00, 0x26, 0xFF, 0x03, 0x19, 0x00, 0x2A, 0xFF, 0x03,
    0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0};

// Push/Pop of the global state, a long item, and a feature report.
const Bytes PUSH_POP_LONG{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x10, 0xA4,  // push 8 x 16
                          0x95, 0x20, 0x81, 0x02,                                                // input 32 bytes
                          0xFE, 0x02, 0x00, 0xAA, 0xBB,                                          // long item
                          0xB4, 0x91, 0x02,                                                      // pop: output 16 bytes
                          0x95, 0x03, 0xB1, 0x02, 0xC0};                                         // feature 3 bytes

// Keeps all but the last `drop` bytes, giving a descriptor that ends inside an item or before its
// closing item.
Bytes Cut(const Bytes& bytes, std::size_t drop) { return Bytes(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(drop)); }

struct DescriptorCase {
  const char* name;
  Bytes descriptor;
  std::optional<ReportLengths> expected;  // empty: malformed
};

// Lets gtest print a failing parameter by its name instead of dumping the whole struct.
void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class ReportDescriptorTest : public testing::TestWithParam<DescriptorCase> {};

// Whether parsing succeeded is checked first, so a malformed case asserts only the failure, and
// the fields are compared only when both sides have lengths.
TEST_P(ReportDescriptorTest, GivesWindowsReportLengths) {
  const DescriptorCase& c = GetParam();
  const auto lengths = ParseReportDescriptor(c.descriptor);
  ASSERT_EQ(lengths.has_value(), c.expected.has_value());
  if (!lengths) return;
  EXPECT_EQ(lengths->input, c.expected->input);
  EXPECT_EQ(lengths->output, c.expected->output);
  EXPECT_EQ(lengths->feature, c.expected->feature);
  EXPECT_EQ(lengths->numbered, c.expected->numbered);
}

// Worked lengths: vendor_8's 8 data bytes each way become 9 and 9, and vendor_64's 64 become 65.
// In composite_numbered the keyboard's 8 input bytes give 9, the largest of the three inputs, and
// its 1 output byte gives 2. An empty descriptor parses to all zeros. Nine 8000-byte pieces under
// one id, 72000 bytes in all, are refused even though each piece fits 16 bits. The lambda names
// each instance after its case, so case names must stay unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, ReportDescriptorTest,
    testing::Values(
        DescriptorCase{"boot_keyboard", BOOT_KEYBOARD_DESCRIPTOR, ReportLengths{9, 2, 0, false}},
        DescriptorCase{"boot_mouse", BOOT_MOUSE, ReportLengths{4, 0, 0, false}},
        DescriptorCase{"vendor_8", VENDOR_8, ReportLengths{9, 9, 0, false}},
        DescriptorCase{"vendor_64", VENDOR_64, ReportLengths{65, 65, 0, false}},
        DescriptorCase{"composite_numbered", COMPOSITE_NUMBERED, ReportLengths{9, 2, 0, true}},
        DescriptorCase{"push_pop_long_item", PUSH_POP_LONG, ReportLengths{33, 17, 4, false}},
        DescriptorCase{"empty", {}, ReportLengths{0, 0, 0, false}},
        DescriptorCase{"truncated_item_data", Cut(BOOT_KEYBOARD_DESCRIPTOR, 2), std::nullopt},
        DescriptorCase{"truncated_before_end_collection", Cut(BOOT_KEYBOARD_DESCRIPTOR, 1), std::nullopt},
        DescriptorCase{"truncated_long_item", {0xA1, 0x01, 0xFE, 0x10, 0x00, 0x01}, std::nullopt},
        DescriptorCase{"absurd_report_count", {0xA1, 0x01, 0x75, 0xFF, 0x96, 0xFF, 0xFF, 0x81, 0x02, 0xC0}, std::nullopt},
        DescriptorCase{"absurd_32_bit_sizes",
                       {0xA1, 0x01, 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02, 0xC0},
                       std::nullopt},
        DescriptorCase{"report_over_16_bit_length_in_pieces",  // 9 x 8000 bytes under one id
                       {0xA1, 0x01, 0x75, 0x08, 0x96, 0x40, 0x1F, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02,
                        0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0xC0},
                       std::nullopt},
        DescriptorCase{"report_id_zero", {0xA1, 0x01, 0x85, 0x00, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0}, std::nullopt},
        DescriptorCase{"end_collection_without_collection", {0xC0}, std::nullopt},
        DescriptorCase{"pop_without_push", {0xB4}, std::nullopt},
        DescriptorCase{"reserved_item_type", {0x0D, 0x00}, std::nullopt}),
    [](const testing::TestParamInfo<DescriptorCase>& info) { return std::string(info.param.name); });

// Checks the layout beneath the lengths: one (page, usage) pair per top-level collection in order,
// and each report id with its size including the id byte. So the mouse's 4 input bytes are 5, the
// consumer control's 2 are 3, and the keyboard's 1 output byte is 2.
TEST(ReportDescriptorLayout, NamesEachTopLevelCollectionAndSizesEachReport) {
  const auto layout = ParseReportDescriptorLayout(COMPOSITE_NUMBERED);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->collections, (std::vector<CollectionUsage>{{0x01, 0x02}, {0x01, 0x06}, {0x0C, 0x01}}));
  EXPECT_EQ(layout->inputReports, (std::vector<ReportSize>{{1, 5}, {2, 9}, {3, 3}}));
  EXPECT_EQ(layout->outputReports, (std::vector<ReportSize>{{2, 2}}));

  // A 4-byte usage carries its own page; a collection without a usage is page 0, usage 0; the
  // usage of a nested collection does not name the top-level one.
  const auto extended = ParseReportDescriptorLayout(
      Bytes{0x0B, 0x06, 0x00, 0x01, 0x00, 0xA1, 0x01, 0x09, 0x02, 0xA1, 0x00, 0xC0, 0xC0, 0xA1, 0x01, 0xC0});
  ASSERT_TRUE(extended);
  EXPECT_EQ(extended->collections, (std::vector<CollectionUsage>{{0x01, 0x06}, {0x00, 0x00}}));

  const auto unnumbered = ParseReportDescriptorLayout(PUSH_POP_LONG);
  ASSERT_TRUE(unnumbered);
  // Without report ids the single output report is listed under id 0, its 16 data bytes plus the
  // leading byte giving 17.
  EXPECT_EQ(unnumbered->outputReports, (std::vector<ReportSize>{{0, 17}}));
  // Cutting the closing byte leaves a collection open, which fails the layout parse just as it
  // fails the length parse.
  EXPECT_FALSE(ParseReportDescriptorLayout(Cut(COMPOSITE_NUMBERED, 1)));
}

// An empty top-level collection of the given usage, in front of `rest` in the same node.
Bytes WithCollection(std::uint8_t page, std::uint8_t usage, const Bytes& rest) {
  // The added collection has no reports, so it changes which collections the node has without
  // changing its report lengths.
  Bytes d{0x05, page, 0x09, usage, 0xA1, 0x01, 0xC0};
  d.insert(d.end(), rest.begin(), rest.end());
  return d;
}

// Vendor page, unnumbered reports of `in` and `out` bytes (no report of a kind when 0xFF).
Bytes Vendor(std::uint8_t in, std::uint8_t out) {
  // Shared header for both reports. A count of 0xFF leaves that report out, while 0 still adds a
  // report that carries no bytes.
  Bytes d{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08};
  if (in != 0xFF) d.insert(d.end(), {0x95, in, 0x09, 0x02, 0x81, 0x02});
  if (out != 0xFF) d.insert(d.end(), {0x95, out, 0x09, 0x03, 0x91, 0x02});
  d.push_back(0xC0);
  return d;
}

struct NodeCase {
  const char* name;
  Bytes descriptor;
  std::optional<ReaderReports> expected;  // empty: not a reader interface
};

void PrintTo(const NodeCase& c, std::ostream* os) { *os << c.name; }

class ReaderNodeTest : public testing::TestWithParam<NodeCase> {};

// Fields are compared only for nodes judged to be readers; outputReportId is 0 when reports are
// unnumbered.
TEST_P(ReaderNodeTest, IsJudgedAsAWhole) {
  const NodeCase& c = GetParam();
  const auto reports = ReaderReportsOf(c.descriptor);
  ASSERT_EQ(reports.has_value(), c.expected.has_value());
  if (!reports) return;
  EXPECT_EQ(reports->outputReportId, c.expected->outputReportId);
  EXPECT_EQ(reports->outputLength, c.expected->outputLength);
  EXPECT_EQ(reports->inputLength, c.expected->inputLength);
  EXPECT_EQ(reports->numbered, c.expected->numbered);
}

// Worked limits: Vendor(8, 7) is refused because 7 output bytes are one short of an 8-byte piece.
// Vendor(1, 8) is the smallest accepted input, giving input length 2 and output length 9. A
// keyboard, keypad, mouse or consumer control collection in front of VENDOR_8 disqualifies the
// node. A joystick there leaves it a reader with VENDOR_8's own lengths. For the numbered
// descriptor, output report id 5 is taken, with length 9.
INSTANTIATE_TEST_SUITE_P(
    Nodes, ReaderNodeTest,
    testing::Values(
        NodeCase{"vendor_8", VENDOR_8, ReaderReports{0, 9, 9, false}},
        NodeCase{"vendor_64", VENDOR_64, ReaderReports{0, 65, 65, false}},
        NodeCase{"numbered_takes_the_output_report_a_piece_fits", NUMBERED_READER_DESCRIPTOR, ReaderReports{5, 9, 9, true}},
        NodeCase{"smallest_input_that_carries_a_byte", Vendor(1, 8), ReaderReports{0, 9, 2, false}},
        NodeCase{"output_one_byte_short_of_a_piece", Vendor(8, 7), std::nullopt},
        NodeCase{"no_output_report", Vendor(8, 0xFF), std::nullopt},
        NodeCase{"empty_input_report", Vendor(0, 8), std::nullopt},
        NodeCase{"no_input_report", Vendor(0xFF, 8), std::nullopt},
        NodeCase{"boot_keyboard", BOOT_KEYBOARD_DESCRIPTOR, std::nullopt},
        NodeCase{"keyboard_and_consumer_control", KEYBOARD_AND_CONSUMER_DESCRIPTOR, std::nullopt},
        NodeCase{"keyboard_beside_a_usable_collection", WithCollection(0x01, 0x06, VENDOR_8), std::nullopt},
        NodeCase{"keypad_beside_a_usable_collection", WithCollection(0x01, 0x07, VENDOR_8), std::nullopt},
        NodeCase{"mouse_beside_a_usable_collection", WithCollection(0x01, 0x02, VENDOR_8), std::nullopt},
        NodeCase{"consumer_control_beside_a_usable_collection", WithCollection(0x0C, 0x01, VENDOR_8), std::nullopt},
        NodeCase{"extended_usage_keyboard_beside_a_usable_collection",
                 [] {
                   // The keyboard usage here is written in the 4-byte form that carries its own
                   // page, so the disqualifying check must recognise a keyboard written that way
                   // too.
                   Bytes d{0x0B, 0x06, 0x00, 0x01, 0x00, 0xA1, 0x01, 0xC0};
                   d.insert(d.end(), VENDOR_8.begin(), VENDOR_8.end());
                   return d;
                 }(),
                 std::nullopt},
        NodeCase{"joystick_beside_a_usable_collection", WithCollection(0x01, 0x04, VENDOR_8), ReaderReports{0, 9, 9, false}},
        NodeCase{"malformed", Cut(VENDOR_8, 1), std::nullopt}),
    [](const testing::TestParamInfo<NodeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cardsetup
