// The addresses that kept a listing waiting for the whole timeout, remembered per search key
// list: the listings of one search (made with one key list) wait for such an address once.
#pragma once

#include "VOK_Value.h"

#include <string>
#include <vector>

namespace brivo::ios::silent {

// The addresses remembered for the key list (empty for null or an unknown list).
std::vector<std::string> addressesFor(VOK_ValueRef keys);
// Adds the addresses to those of the key list (null keys: nothing is kept).
void remember(VOK_ValueRef keys, const std::vector<std::string> &addresses);
// Forgets the key list: it was disposed of, or a new list was made at its address.
void forget(VOK_ValueRef keys);

} // namespace brivo::ios::silent
