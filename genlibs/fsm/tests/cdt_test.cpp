// What the library relies on of CDT.
#include <gtest/gtest.h>

#include <cstddef>

#include "cdt_wrap.h"

namespace {

struct Item {
  Dtlink_t link;
  int key;
  int id;
};
int made = 0, freed = 0;
int compareKeys(Dt_t*, void* a, void* b, Dtdisc_t*) { return *static_cast<int*>(a) - *static_cast<int*>(b); }
void* makeItem(Dt_t*, void* item, Dtdisc_t*) {
  ++made;
  return item;
}
void freeItem(Dt_t*, void*, Dtdisc_t*) { ++freed; }

TEST(Cdt, OrderedBagRenewsDeletesExactlyAndCallsMakeAndFree) {
  Dtdisc_t discipline{};
  discipline.key = offsetof(Item, key);
  discipline.size = sizeof(int);
  discipline.link = offsetof(Item, link);
  discipline.makef = makeItem;
  discipline.freef = freeItem;
  discipline.comparf = compareKeys;
  Dt_t* bag = dtopen(&discipline, Dtobag);
  Item items[4] = {{{}, 5, 0}, {{}, 3, 1}, {{}, 5, 2}, {{}, 8, 3}};
  for (Item& item : items) dtinsert(bag, &item);
  EXPECT_EQ(made, 4);
  EXPECT_EQ(static_cast<Item*>(dtfirst(bag))->id, 1);
  // Change a key, then renew: the object moves to its new place.
  Item* found = static_cast<Item*>(dtsearch(bag, &items[3]));
  ASSERT_EQ(found, &items[3]);
  items[3].key = 1;
  dtrenew(bag, found);
  EXPECT_EQ(static_cast<Item*>(dtfirst(bag))->id, 3);
  // Among equal keys, dtdelete removes the very object dtlast gave.
  Item* last = static_cast<Item*>(dtlast(bag));
  EXPECT_EQ(last->key, 5);
  dtdelete(bag, last);
  EXPECT_EQ(freed, 1);
  Item* remaining = static_cast<Item*>(dtlast(bag));
  ASSERT_NE(remaining, nullptr);
  EXPECT_EQ(remaining->key, 5);
  EXPECT_NE(remaining, last);
  dtclose(bag);
  EXPECT_EQ(freed, 4);
}

}  // namespace
