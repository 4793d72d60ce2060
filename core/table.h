// Bounds-checked tables for the working state.
//
// Every table of the state has an index range per dimension (lowest to
// highest, both included). A read outside the range, or of a table that has no
// elements, gives the element type's empty value; a write there is ignored.
// Nothing here is ever undefined behaviour, whatever index a file or a window
// hands us.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace kesta {

template <class T, std::size_t N>
class Table {
public:
    using Index = std::array<int, N>;

    Table() = default;
    // A table sized to lo..hi in every dimension, all elements empty.
    Table(const Index& lo, const Index& hi) { Resize(lo, hi); }

    // Sizes the table afresh: every element is discarded and the new ones are empty.
    void Resize(const Index& lo, const Index& hi)
    {
        lo_ = lo;
        hi_ = hi;
        std::size_t n = 1;
        for (std::size_t d = 0; d < N; ++d) {
            if (hi_[d] < lo_[d]) {
                Clear();
                return;
            }
            n *= static_cast<std::size_t>(hi_[d] - lo_[d] + 1);
        }
        data_.assign(n, T{});
        sized_ = true;
    }

    // Resizes while keeping every element whose index exists before and after.
    void ResizeKeep(const Index& lo, const Index& hi)
    {
        Table old = std::move(*this);
        Resize(lo, hi);
        if (!old.sized_ || !sized_) return;
        Index i = lo_;
        if (data_.empty()) return;
        for (;;) {
            if (old.Contains(i)) data_[Offset(i)] = old.data_[old.Offset(i)];
            std::size_t d = N;
            while (d > 0) {
                --d;
                if (++i[d] <= hi_[d]) break;
                i[d] = lo_[d];
                if (d == 0) return;
            }
        }
    }

    // Discards every element; until sized again the table yields nothing.
    void Clear()
    {
        data_.clear();
        sized_ = false;
    }

    // Makes every element empty again, keeping the bounds.
    void Reset() { std::fill(data_.begin(), data_.end(), T{}); }

    bool Sized() const { return sized_; }
    int Lower(std::size_t dim = 0) const { return sized_ ? lo_[dim] : 0; }
    int Upper(std::size_t dim = 0) const { return sized_ ? hi_[dim] : -1; }

    bool Contains(const Index& i) const
    {
        if (!sized_) return false;
        for (std::size_t d = 0; d < N; ++d)
            if (i[d] < lo_[d] || i[d] > hi_[d]) return false;
        return true;
    }

    template <class... I>
    const T& operator()(I... idx) const
    {
        static_assert(sizeof...(I) == N, "wrong number of indices");
        const Index i{static_cast<int>(idx)...};
        if (!Contains(i)) return Empty();
        return data_[Offset(i)];
    }

    template <class... I>
    const T& Get(I... idx) const
    {
        return (*this)(idx...);
    }

    // Stores v at the index; ignored outside the bounds.
    template <class V, class... I>
    void Set(V&& v, I... idx)
    {
        static_assert(sizeof...(I) == N, "wrong number of indices");
        const Index i{static_cast<int>(idx)...};
        if (Contains(i)) data_[Offset(i)] = std::forward<V>(v);
    }

    bool operator==(const Table& o) const
    {
        if (sized_ != o.sized_) return false;
        if (!sized_) return true;
        return lo_ == o.lo_ && hi_ == o.hi_ && data_ == o.data_;
    }

private:
    static const T& Empty()
    {
        static const T empty{};
        return empty;
    }
    std::size_t Offset(const Index& i) const
    {
        std::size_t off = 0;
        for (std::size_t d = 0; d < N; ++d)
            off = off * static_cast<std::size_t>(hi_[d] - lo_[d] + 1) + static_cast<std::size_t>(i[d] - lo_[d]);
        return off;
    }

    Index lo_{};
    Index hi_{};
    std::vector<T> data_;
    bool sized_ = false;
};

template <class T>
using Table1 = Table<T, 1>;
template <class T>
using Table2 = Table<T, 2>;
template <class T>
using Table3 = Table<T, 3>;

// Helpers for the common "0 to hi" sizing.
template <class T>
Table1<T> MakeTable(int hi)
{
    return Table1<T>({0}, {hi});
}
template <class T>
Table2<T> MakeTable(int hi0, int hi1)
{
    return Table2<T>({0, 0}, {hi0, hi1});
}
template <class T>
Table3<T> MakeTable(int hi0, int hi1, int hi2)
{
    return Table3<T>({0, 0, 0}, {hi0, hi1, hi2});
}

}  // namespace kesta
