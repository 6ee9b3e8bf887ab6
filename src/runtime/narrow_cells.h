// A dataset column's numbers held in the narrowest of several element types that holds every
// value so far; every value reads back exactly. Flags, statuses and small numbers of a million
// rows take a byte each instead of four; prices in grosz, whole numbers, take four bytes instead
// of a long double's sixteen. The column moves to a wider type only when a value needs it. All
// number columns share this one store, so the table treats them alike (a store of one type is a
// plain vector).
//
// `Fit::Into(value, cell)` says whether `value` fits the type of `cell` and stores it there
// converted; the last type holds every value.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>
#include <vector>

#include "runtime/large_block.h"

template <class Value, class Fit, class... Forms>
class TMNarrowCells {
    using Vectors = std::tuple<std::vector<Forms>...>;
    static constexpr std::size_t kForms = sizeof...(Forms);
    using Narrowest = std::tuple_element_t<0, std::tuple<Forms...>>;

public:
    using value_type = Value;

    std::size_t size() const { return Visit([](const auto& v) { return v.size(); }); }
    std::size_t capacity() const { return Visit([](const auto& v) { return v.capacity(); }); }
    Value operator[](std::size_t i) const {
        return Visit([i](const auto& v) { return static_cast<Value>(v[i]); });
    }
    // Cell i in the narrowest type, when the cells are held so; false otherwise.
    bool NarrowestAt(std::size_t i, Narrowest& value) const {
        if (form_ != 0) return false;
        value = std::get<0>(forms_)[i];
        return true;
    }
    // Appends `value` when the present type holds it; false (nothing done) when it does not.
    // Inline for the usual case: rows filled in order with values that fit.
    bool PushBackNarrow(Value value) {
        return Visit([value](auto& v) {
            typename std::decay_t<decltype(v)>::value_type cell;
            if (!Fit::Into(value, cell)) return false;
            v.push_back(cell);
            return true;
        });
    }
    void push_back(Value value) {
        if (!PushBackNarrow(value)) PushBackWider(value);
    }
    void Set(std::size_t i, Value value) {
        WithRoomFor(value, [i](auto& v, auto cell) { v[i] = cell; });
    }
    void resize(std::size_t n, Value value) {
        WithRoomFor(value, [n](auto& v, auto cell) { v.resize(n, cell); });
    }
    void assign(std::size_t n, Value value) {
        WithRoomFor(value, [n](auto& v, auto cell) { v.assign(n, cell); });
    }
    void insert(std::size_t i, Value value) {
        WithRoomFor(value, [i](auto& v, auto cell) {
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), cell);
        });
    }
    void erase(std::size_t i) {
        Visit([i](auto& v) { v.erase(v.begin() + static_cast<std::ptrdiff_t>(i)); });
    }
    void reserve(std::size_t n) {
        Visit([n](auto& v) { v.reserve(n); });
    }
    // Back to the narrowest type with no memory held.
    void clear() {
        std::apply([](auto&... v) { (Release(v), ...); }, forms_);
        form_ = 0;
    }
    void Reset() { clear(); }
    void* data() {
        return Visit([](auto& v) { return static_cast<void*>(v.data()); });
    }
    std::size_t bytes() const {
        return Visit([](const auto& v) { return v.capacity() * sizeof(v[0]); });
    }

private:
    // Out of line: the inline append stays small where it is used.
    [[gnu::noinline]] void PushBackWider(Value value) {
        WithRoomFor(value, [](auto& v, auto cell) { v.push_back(cell); });
    }
    template <class T>
    static void Release(std::vector<T>& v) {
        std::vector<T>().swap(v);
    }

    // f(the vector of the present type); a chain of comparisons, as a hand-written one.
    template <std::size_t I = 0, class F>
    decltype(auto) Visit(F&& f) {
        if constexpr (I + 1 < kForms) {
            if (form_ != I) return Visit<I + 1>(f);
        }
        return f(std::get<I>(forms_));
    }
    template <std::size_t I = 0, class F>
    decltype(auto) Visit(F&& f) const {
        if constexpr (I + 1 < kForms) {
            if (form_ != I) return Visit<I + 1>(f);
        }
        return f(std::get<I>(forms_));
    }

    // Moves the cells to the narrowest type from the present one on that holds `value`, then
    // calls f(its vector, value in its type).
    template <std::size_t I = 0, class F>
    void WithRoomFor(Value value, F f) {
        if constexpr (I + 1 < kForms) {
            std::tuple_element_t<I, std::tuple<Forms...>> cell;
            if (I < form_ || !Fit::Into(value, cell)) return WithRoomFor<I + 1>(value, f);
            if (I != form_) MoveTo<I>();
            f(std::get<I>(forms_), cell);
        } else {
            if constexpr (kForms > 1) {
                if (I != form_) MoveTo<I>();
            }
            std::tuple_element_t<I, std::tuple<Forms...>> cell;
            Fit::Into(value, cell);
            f(std::get<I>(forms_), cell);
        }
    }
    template <std::size_t J>
    void MoveTo() {
        auto& wider = std::get<J>(forms_);
        Visit([&wider](auto& cells) {
            // The wider vector keeps the capacity planned for the column.
            wider.reserve(cells.capacity());
            wider.assign(cells.begin(), cells.end());
            Release(cells);
        });
        form_ = J;
        AdviseIfLarge(data(), bytes());
    }

    Vectors forms_;
    std::size_t form_ = 0;
};

// Integers in 1, 2 or 4 bytes.
struct TMIntFit {
    template <class T>
    static bool Into(int value, T& cell) {
        if constexpr (sizeof(T) < sizeof(int)) {
            if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
                return false;
        }
        cell = static_cast<T>(value);
        return true;
    }
};
using TMIntCells = TMNarrowCells<int, TMIntFit, std::int8_t, std::int16_t, std::int32_t>;

// Extended numbers in four bytes while whole, else in a long double.
struct TMExtendedFit {
    // A value four bytes hold exactly: a whole number in 32-bit range, and not a negative zero,
    // whose sign is part of the value. NaN fails every comparison and so never fits. The range
    // and the truncation are tested in double, which the processor does in a few instructions;
    // the final comparison is with the value itself.
    static bool Into(long double value, std::int32_t& whole) {
        const double near = static_cast<double>(value);
        if (!(near >= -2147483648.0 && near <= 2147483647.0)) return false;
        const auto truncated = static_cast<std::int32_t>(near);
        if (static_cast<long double>(truncated) != value) return false;
        if (truncated == 0 && std::signbit(value)) return false;
        whole = truncated;
        return true;
    }
    static bool Into(long double value, long double& cell) {
        cell = value;
        return true;
    }
};
using TMExtendedCells = TMNarrowCells<long double, TMExtendedFit, std::int32_t, long double>;

// Date-times as they are: one type only.
struct TMPlainFit {
    template <class T>
    static bool Into(T value, T& cell) {
        cell = value;
        return true;
    }
};
using TMDateCells = TMNarrowCells<double, TMPlainFit, double>;
