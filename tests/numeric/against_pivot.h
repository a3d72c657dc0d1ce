/* SPDX-License-Identifier: MIT */
// An input built against the index sort's pivot rule, shared by the sort's
// tests and its benchmark so that both look at the same values: the plain
// ranking steps (median of three from both ends and the middle, partitions
// that defer the longer part, insertion below 8 entries) run on values fixed
// only when a comparison needs them, every comparison answered so that the
// pivot lands as near an end as it can (McIlroy's adversary). The result is
// a permutation of 0 .. n-1 in the order that meets the most lopsided
// partitions.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace orrery::inputs {

inline std::vector<int> AgainstPivot(int n) {
    const int gas = n;
    std::vector<int> val(n, gas), e(n + 1);
    for (int p = 1; p <= n; ++p)
        e[p] = p - 1;
    int solid = 0, candidate = -1;
    auto cmp = [&](int x, int y) {
        if (val[x] == gas && val[y] == gas)
            (x == candidate ? val[x] : val[y]) = solid++;
        if (val[x] == gas)
            candidate = x;
        else if (val[y] == gas)
            candidate = y;
        return val[x] - val[y];
    };
    std::vector<std::pair<int, int>> pending;
    int l = 1, r = n;
    // The steps take quadratic time on this input; past 40 n entries
    // partitioned the rest is ordered at once.
    long long work = 0;
    for (;;) {
        if (r - l < 7 || work > 40LL * n) {
            std::sort(e.begin() + l, e.begin() + r + 1, [&](int x, int y) { return cmp(x, y) < 0; });
            if (pending.empty())
                break;
            l = pending.back().first;
            r = pending.back().second;
            pending.pop_back();
            continue;
        }
        work += r - l;
        std::swap(e[(l + r) / 2], e[l + 1]);
        if (cmp(e[r], e[l + 1]) < 0)
            std::swap(e[l + 1], e[r]);
        if (cmp(e[r], e[l]) < 0)
            std::swap(e[l], e[r]);
        if (cmp(e[l], e[l + 1]) < 0)
            std::swap(e[l + 1], e[l]);
        int t = e[l], i = l + 1, j = r;
        for (;;) {
            do
                ++i;
            while (cmp(e[i], t) < 0);
            do
                --j;
            while (cmp(t, e[j]) < 0);
            if (j < i)
                break;
            std::swap(e[i], e[j]);
        }
        e[l] = e[j];
        e[j] = t;
        if (r - i + 1 >= j - l) {
            pending.push_back({i, r});
            r = j - 1;
        } else {
            pending.push_back({l, j - 1});
            l = i;
        }
    }
    for (int &x : val)
        if (x == gas)
            x = solid++;
    return val;
}

} // namespace orrery::inputs
