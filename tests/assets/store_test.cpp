#include "assets/text_store.h"

#include <gtest/gtest.h>

TEST(TextStore, LoadTextReturnsExactlyTheResourceBytes) {
    Torv::MemoryResourceTable table;
    table.put(5, std::string("ab\0c", 4));
    Torv::TextStore store(table);
    EXPECT_EQ(store.loadText(5), std::string("ab\0c", 4));
}
