#pragma once
#include <algorithm>
#include <utility>
#include <vector>

namespace rc {

// A small ordered map kept as a sorted vector: for a handful of keys touched every frame. Its
// storage stays when keys come and go, so steady use does not allocate, unlike a node per key.
// Iterators and references are invalidated by insertion and erasure, as with a vector.
template <class Key, class Value>
class FlatMap {
public:
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    iterator find(const Key& key) {
        auto it = LowerBound(key);
        return it != items_.end() && it->first == key ? it : items_.end();
    }
    const_iterator find(const Key& key) const {
        auto it = std::lower_bound(items_.begin(), items_.end(), key, [](const value_type& v, const Key& k) { return v.first < k; });
        return it != items_.end() && it->first == key ? it : items_.end();
    }
    Value& operator[](const Key& key) {
        auto it = LowerBound(key);
        if (it == items_.end() || it->first != key) it = items_.insert(it, value_type(key, Value{}));
        return it->second;
    }
    iterator erase(iterator it) { return items_.erase(it); }
    void clear() { items_.clear(); }

private:
    iterator LowerBound(const Key& key) {
        return std::lower_bound(items_.begin(), items_.end(), key, [](const value_type& v, const Key& k) { return v.first < k; });
    }

    std::vector<value_type> items_;
};

} // namespace rc
