/*
 * Exercises the edge rules of the foundation containers. CArr hands out one spare element for
 * every index outside its size. CPtrArr owns and deletes the objects it points to. CArr2D maps (x,
 * y) onto a row-major CArr and falls back to that array's spare. CStr counts the terminating NUL
 * in its length. Tracked's live counter lets the pointer-list tests see exactly which objects were
 * deleted.
 */
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/CArr.h"
#include "foundation/CArr2D.h"
#include "foundation/CPtrArr.h"
#include "foundation/CStr.h"

namespace {

struct Plain
{
    int a, b, c, d;
};

// Counts live instances so that tests can see which elements a list deleted.
struct Tracked
{
    // One counter is shared by every test, so tests compare it against a snapshot taken at their
    // start rather than against zero.
    static inline int live = 0;
    int id = -1;
    Tracked() { ++live; }
    ~Tracked() { --live; }
};

TEST(CArr, EmptyArrayHandsOutZeroedSpare)
{
    CArr<int> ints;
    EXPECT_EQ(ints.GetSize(), 0);
    // Even at size 0 any index yields the spare, value-initialised: 0, nullptr, zero fields or an
    // empty CStr.
    EXPECT_EQ(ints[0], 0);
    EXPECT_EQ(&ints[0], &ints.GetLast());
    CArr<int*> ptrs;
    EXPECT_EQ(ptrs[3], nullptr);
    CArr<Plain> plain;
    EXPECT_EQ(plain[-1].a + plain[-1].b + plain[-1].c + plain[-1].d, 0);
    CArr<CStr> strs;
    EXPECT_STREQ(strs[0].c_str(), "");
}

TEST(CArr, OutsideWriteLandsInSpareOnly)
{
    CArr<int> a;
    a.SetSize(3);
    a[0] = 1, a[1] = 2, a[2] = 3;
    // A negative index, one past the end, 100 and INT_MIN all address the same spare, so this 7
    // shows at each of them without changing the size or the three elements.
    a[-1] = 7;
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[0] + a[1] + a[2], 6);
    EXPECT_EQ(a[100], 7);
    EXPECT_EQ(a[INT_MIN], 7);
    EXPECT_EQ(a[3], 7);

    // Copies carry the spare along.
    CArr<int> copy(a);
    EXPECT_EQ(copy[50], 7);
    CArr<int> assigned;
    assigned = a;
    EXPECT_EQ(assigned[-5], 7);
    EXPECT_EQ(assigned.GetSize(), 3);
    assigned = assigned;
    EXPECT_EQ(assigned.GetSize(), 3);
    EXPECT_EQ(assigned[2], 3);
}

TEST(CArr, SetSizeDiscardsAndKeepsStorage)
{
    CArr<int> a;
    a.SetSize(4);
    for (int i = 0; i < 4; ++i)
        a[i] = i + 10;
    const int* storage = a.GetData();
    a.SetSize(4);  // same size still zeroes every element
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], 0);
    a.SetSize(2);
    EXPECT_EQ(a.GetData(), storage);  // reserved storage is reused
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
    a.SetSize(3);
    EXPECT_EQ(a.GetData(), storage);
    // A negative size counts as success and leaves the array empty.
    EXPECT_TRUE(a.SetSize(-5));
    EXPECT_EQ(a.GetSize(), 0);
}

TEST(CArr, AddRemoveAtLastAndByteSize)
{
    CArr<int> a;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(a.Add(i));
    a.RemoveAt(1);
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(a.GetLast(), 4);
    a.RemoveAt(4);   // outside: nothing happens
    a.RemoveAt(-1);
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a.GetByteSize(), 4 * sizeof(int));
    a.Add(a[0]);  // adding one of its own elements copies it before growing
    EXPECT_EQ(a.GetLast(), 0);
    a.Zero();
    EXPECT_EQ(a[3], 0);
}

TEST(CPtrArr, GetAtOutsideIsNull)
{
    CPtrArr<Plain> list;
    EXPECT_EQ(list.GetAt(0), nullptr);
    Plain* p = list.AddNew();
    EXPECT_EQ(p->a + p->b + p->c + p->d, 0);  // created zeroed
    EXPECT_EQ(list.GetAt(0), p);
    EXPECT_EQ(list.GetAt(1), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    // A write through the null slot does not stick.
    Plain other{};
    // GetAt returns a reference even for an outside index; it refers to a scratch slot that reads
    // null again afterwards, so this assignment is lost.
    list.GetAt(5) = &other;
    EXPECT_EQ(list.GetAt(5), nullptr);
    EXPECT_EQ(list[7], nullptr);
}

// One removal scenario: the list length, the index to remove and the ids expected to remain, in
// order.
struct RemoveCase
{
    int count;
    int index;
    std::vector<int> remaining;
};

class CPtrArrRemoveAt : public ::testing::TestWithParam<RemoveCase>
{
};

TEST_P(CPtrArrRemoveAt, DeletesOnlyTheNamedElement)
{
    const RemoveCase& c = GetParam();
    const int before = Tracked::live;
    {
        CPtrArr<Tracked> list;
        for (int i = 0; i < c.count; ++i)
            list.AddNew()->id = i;
        // RemoveAt reports true even for an index outside the list, as in {0, 0}, {1, 5} and {1,
        // -1}, where nothing is removed.
        EXPECT_TRUE(list.RemoveAt(c.index));
        ASSERT_EQ(list.GetCount(), static_cast<int>(c.remaining.size()));
        for (int i = 0; i < list.GetCount(); ++i) {
            ASSERT_NE(list.GetAt(i), nullptr);
            EXPECT_EQ(list.GetAt(i)->id, c.remaining[static_cast<size_t>(i)]);
        }
        // One past the end after the shift is null, not a leftover pointer.
        EXPECT_EQ(list.GetAt(list.GetCount()), nullptr);
        // The excess of live objects equals the remaining count, so the named element was deleted
        // and no other.
        EXPECT_EQ(Tracked::live - before, list.GetCount());
    }
    EXPECT_EQ(Tracked::live, before);  // the destructor deletes the rest
}

INSTANTIATE_TEST_SUITE_P(Cases, CPtrArrRemoveAt,
                         ::testing::Values(RemoveCase{0, 0, {}}, RemoveCase{1, 0, {}},
                                           RemoveCase{1, 5, {0}}, RemoveCase{1, -1, {0}},
                                           RemoveCase{3, 0, {1, 2}}, RemoveCase{3, 1, {0, 2}},
                                           RemoveCase{3, 2, {0, 1}}, RemoveCase{3, 3, {0, 1, 2}},
                                           RemoveCase{3, -1, {0, 1, 2}}));

TEST(CPtrArr, RemoveAllDeletesEverything)
{
    const int before = Tracked::live;
    CPtrArr<Tracked> list;
    for (int i = 0; i < 4; ++i)
        list.AddNew();
    EXPECT_EQ(Tracked::live - before, 4);
    list.RemoveAll();
    EXPECT_EQ(Tracked::live, before);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetAt(0), nullptr);
}

TEST(CArr2D, OutsidePositionsGiveSpareCell)
{
    CArr2D<int> grid;
    grid.SetSize(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            grid.At(x, y) = 10 * y + x + 1;
    // Row-major: (2, 1) in a 3-wide grid is index 1 * 3 + 2 = 5.
    EXPECT_EQ(&grid.At(2, 1), &grid.Cells()[5]);  // row-major
    EXPECT_EQ(grid.At(0, 0), 1);
    // Positions whose products overflow, such as INT_MAX by INT_MAX, must still land on the spare
    // and not wrap into a real cell.
    const int outside[][2] = {{3, 0}, {0, 2}, {-1, 0}, {0, -1}, {INT_MAX, INT_MAX}, {INT_MIN, 0}};
    for (const auto& p : outside)
        EXPECT_EQ(&grid.At(p[0], p[1]), &grid.Cells()[-1]) << p[0] << "," << p[1];
    // The write goes to the spare, so cell (1, 1), holding 10 * 1 + 1 + 1 = 12, is untouched.
    grid.At(-1, -1) = 99;
    EXPECT_EQ(grid.At(1, 1), 12);
    grid.SetSize(3, 2);  // discards: every cell zero again
    EXPECT_EQ(grid.At(1, 1), 0);
}

TEST(CArr2D, BadSizesLeaveArrayEmpty)
{
    // Negative sizes and products too big for an int count, 65536 * 65536 = 2^32 among them, all
    // reset a grid that was 2 by 2 to 0 by 0.
    const int sizes[][2] = {{-1, 5},       {5, -1},       {-3, -3},     {INT_MAX, INT_MAX},
                            {65536, 65536}, {INT_MIN, -1}, {1 << 20, 1 << 20}};
    for (const auto& s : sizes) {
        CArr2D<int> grid;
        grid.SetSize(2, 2);
        grid.SetSize(s[0], s[1]);
        EXPECT_EQ(grid.GetWidth(), 0) << s[0] << "x" << s[1];
        EXPECT_EQ(grid.GetHeight(), 0);
        EXPECT_EQ(grid.Cells().GetSize(), 0);
        EXPECT_EQ(&grid.At(0, 0), &grid.Cells()[-1]);
    }
    CArr2D<int> flat;
    // A zero width gives no cells, whatever the height, so even (0, 0) is outside.
    flat.SetSize(0, 7);
    EXPECT_EQ(flat.Cells().GetSize(), 0);
    EXPECT_EQ(&flat.At(0, 0), &flat.Cells()[-1]);
}

TEST(CStr, LengthCountsTheNul)
{
    CStr s;
    EXPECT_EQ(s.GetLength(), 1);
    s = "abc";
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_STREQ(s.c_str(), "abc");
    // A null pointer reads as the empty string, leaving only the NUL.
    s = static_cast<const char*>(nullptr);
    EXPECT_EQ(s.GetLength(), 1);
    EXPECT_STREQ(s.c_str(), "");

    CStr t;
    t = "hello";
    // Assignment copies the text, so changing t afterwards leaves s alone.
    s = t;
    t = "x";
    EXPECT_STREQ(s.c_str(), "hello");
    s = s.c_str() + 2;  // a tail of its own text
    EXPECT_STREQ(s.c_str(), "llo");
    s.Empty();
    EXPECT_EQ(s.GetLength(), 1);
}

}  // namespace
