// Card numbers and cardholder names in what the reader typed: found, checked by the Luhn formula,
// and masked for showing.
#pragma once

#include <optional>
#include <string_view>

#include "typing/secret_text.h"

namespace cardsetup {

// Whether the digits pass the Luhn check (the last digit checks the others); false for none.
bool PassesLuhn(std::u32string_view digits);

// The first six and last four digits shown, the rest as '*' ("411111******1111"). A number of
// fewer than 13 digits shows only its last four, and one of four digits or fewer none.
SecretText MaskNumber(std::u32string_view digits);

// Each word's first letter shown, every other letter or digit as '*' ("DOE/JOHN" to "D**/J***").
SecretText MaskName(std::u32string_view name);

// The number of a payment card's track 1 data ("B<number>^<name>^...") or track 2 data
// ("<number>=..."); none when the data does not start so. `name` gets track 1's name field.
std::optional<SecretText> Track1Number(std::u32string_view data, SecretText* name = nullptr);
std::optional<SecretText> Track2Number(std::u32string_view data);

// Whether masking hides the character: letters and digits are card data, separators are not.
bool MaskedWhenHidden(char32_t c);

// The text with every letter and digit as '*', unless `shown`.
SecretText MaskedUnlessShown(const SecretText& text, bool shown);

// A track's data as it may be shown: the number and the name masked as above, every other
// letter and digit as '*', separators as they are.
SecretText MaskTrackData(int track, std::u32string_view data);

}  // namespace cardsetup
