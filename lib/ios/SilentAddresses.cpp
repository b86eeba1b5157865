// The addresses that kept a listing waiting for the whole timeout, remembered per search key
// list.
#include "ios/SilentAddresses.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace brivo::ios::silent {

namespace {

// Guards lists: listings of different searches may run on several threads at once.
struct Memory {
    std::mutex lock;
    std::unordered_map<VOK_ValueRef, std::vector<std::string>> lists;
};

Memory &memory() {
    static Memory m;
    return m;
}

} // namespace

std::vector<std::string> addressesFor(VOK_ValueRef keys) {
    if (keys == nullptr) {
        return {};
    }
    Memory &m = memory();
    std::lock_guard guard(m.lock);
    const auto found = m.lists.find(keys);
    return found != m.lists.end() ? found->second : std::vector<std::string>{};
}

void remember(VOK_ValueRef keys, const std::vector<std::string> &addresses) {
    if (keys == nullptr || addresses.empty()) {
        return;
    }
    Memory &m = memory();
    std::lock_guard guard(m.lock);
    std::vector<std::string> &kept = m.lists[keys];
    for (const std::string &address : addresses) {
        if (std::find(kept.begin(), kept.end(), address) == kept.end()) {
            kept.push_back(address);
        }
    }
}

void forget(VOK_ValueRef keys) {
    if (keys == nullptr) {
        return;
    }
    Memory &m = memory();
    std::lock_guard guard(m.lock);
    m.lists.erase(keys);
}

} // namespace brivo::ios::silent
