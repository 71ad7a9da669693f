#include "result_dict.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tav/engine/prediction.h"
#include "tav/render/json/json_writer.h"
#include "tav/render/json/result_members.h"

namespace tavpy {

namespace {

// A member's name as an interned Python string, made once: the renderer names members with
// texts of static storage, so the text's address finds it (a borrowed reference).
struct KeySlot {
    const char* name;
    PyObject* key;
};
constexpr std::size_t kKeySlots = 1024;  // some 130 names are used
KeySlot keySlots[kKeySlots];

std::size_t KeySlotOf(const char* name) {
    const auto address = reinterpret_cast<std::uintptr_t>(name);
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> 54);
}

[[gnu::noinline]] PyObject* NewKey(const char* name) {
    std::size_t i = KeySlotOf(name);
    for (std::size_t probe = 0; probe < kKeySlots; ++probe, i = (i + 1) % kKeySlots) {
        KeySlot& s = keySlots[i];
        if (s.name == name) return s.key;
        if (s.name == nullptr) {
            PyObject* key = PyUnicode_InternFromString(name);
            if (!key) return nullptr;
            s = {name, key};
            return key;
        }
    }
    // Never with the renderer's names; kept for good rather than made at every call.
    static std::vector<PyObject*>* extra = new std::vector<PyObject*>();
    PyObject* key = PyUnicode_InternFromString(name);
    if (key) extra->push_back(key);
    return key;
}

[[gnu::always_inline]] inline PyObject* KeyOf(const char* name) {
    const KeySlot& s = keySlots[KeySlotOf(name)];
    return s.name == name ? s.key : NewKey(name);
}

// The data files are not UTF-8: their texts are given as their Latin-1 reading, as the JSON's
// escapes (every byte outside printable ASCII as \u00XX) give them.
PyObject* Text(std::string_view s) {
    return PyUnicode_DecodeLatin1(s.data(), static_cast<Py_ssize_t>(s.size()), nullptr);
}

// An int, made once for each value of 16 bits it takes (the values of a result's tables) and
// shared from then on, as Python shares its small ints: an int cannot be changed.
[[gnu::always_inline]] inline PyObject* Integer(long long n) {
    constexpr long long kLow = -32768, kHigh = 32767;
    if (n < kLow || n > kHigh) return PyLong_FromLongLong(n);
    static PyObject* made[kHigh - kLow + 1];  // filled as the values come
    PyObject*& slot = made[n - kLow];
    if (!slot) {
        slot = PyLong_FromLongLong(n);
        if (!slot) return nullptr;
    }
    return Py_NewRef(slot);
}

// The value json.loads gives for the renderer's text of a finite `v` (AppendFloat): an int where
// the text is a whole number ("88"), else the double nearest to the decimal ("3.9322033",
// "1e+05"), as Python reads it.
PyObject* ReadFloatText(float v) {
    char text[tav::json::kFloatText + 1];
    char* const last = tav::json::WriteFloat(text, v);
    *last = '\0';
    // The digits as a whole number and the power of ten that scales them: the text of a float has
    // at most 9 significant digits.
    const char* c = text;
    const bool negative = *c == '-';
    if (negative) ++c;
    long long digits = 0;
    int scale = 0, count = 0;
    bool whole = true;
    for (; c < last && *c >= '0' && *c <= '9'; ++c, ++count) digits = digits * 10 + (*c - '0');
    if (c < last && *c == '.') {
        whole = false;
        for (++c; c < last && *c >= '0' && *c <= '9'; ++c, ++count, --scale)
            digits = digits * 10 + (*c - '0');
    }
    if (c < last && (*c == 'e' || *c == 'E')) {
        whole = false;
        int exponent = 0;
        const auto r = std::from_chars(c + 1 + (c[1] == '+'), last, exponent);
        c = r.ptr;
        scale += exponent;
    }
    if (c != last || count == 0 || count > 18) {
        PyErr_Format(PyExc_RuntimeError, "unexpected number text from the renderer: %s", text);
        return nullptr;
    }
    if (whole) return Integer(negative ? -digits : digits);
    // Digits below 2^53 and a power of ten up to 1e22 are exact doubles, so one multiplication
    // or division rounds the decimal's value once, to the nearest double, as Python's float()
    // does; any other text is read by from_chars, which also rounds to the nearest.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double d = 0;
    if (digits < (1ll << 53) && scale >= -22 && scale <= 22) {
        d = scale >= 0 ? static_cast<double>(digits) * kPowers[scale]
                       : static_cast<double>(digits) / kPowers[-scale];
        if (negative) d = -d;
    } else {
        const auto r = std::from_chars(text, last, d);
        if (r.ec != std::errc() || r.ptr != last) {
            PyErr_Format(PyExc_RuntimeError, "unexpected number text from the renderer: %s", text);
            return nullptr;
        }
    }
    return PyFloat_FromDouble(d);
}

// ReadFloatText of `v`, None for NaN and the infinities (the text "null"). A whole number below
// 1e5 is written as its digits (the shortest text that reads back, and no longer than its
// exponent form); any other value's object is kept by its bits for the next result that has it
// (the same climate's values come again and again), as the ints are: neither can be changed.
PyObject* FloatObject(float v) {
    if (!std::isfinite(v)) Py_RETURN_NONE;
    if (std::fabs(v) < 1e5f && v == std::trunc(v)) return Integer(static_cast<long long>(v));
    constexpr std::size_t kSlots = 4096;
    struct Slot {
        std::uint32_t bits;
        PyObject* value;  // null: empty
    };
    static Slot slots[kSlots];
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Slot& s = slots[(bits * 0x9E3779B1u) >> 20];
    if (s.value && s.bits == bits) return Py_NewRef(s.value);
    PyObject* made = ReadFloatText(v);
    if (!made) return nullptr;
    Py_XDECREF(s.value);
    s = {bits, Py_NewRef(made)};
    return made;
}

PyObject* Object(bool b) {
    return Py_NewRef(b ? Py_True : Py_False);
}
template <std::integral T>
PyObject* Object(T n) {
    return Integer(static_cast<long long>(n));
}
PyObject* Object(float v) {
    return FloatObject(v);
}
PyObject* Object(const std::string& s) {
    return Text(s);
}

}  // namespace

// Builds Python values with the calls of json::Writer, for the renderer's members: objects as
// dicts, arrays as lists. A value under construction is held on a stack (new references) until
// its object or array is closed; the first failure stops the building, and what was made is
// released.
class DictBuilder {
  public:
    DictBuilder() : scratch_(ScratchOfThread()) {
        frames_.clear();
        items_.clear();
    }
    ~DictBuilder() {
        // What a failure left: the values on the stack (not the names, which are borrowed).
        std::size_t k = 0;
        for (std::size_t f = 0; f <= frames_.size(); ++f) {
            const std::size_t end = f < frames_.size() ? frames_[f].base : items_.size();
            const bool object = f > 0 && frames_[f - 1].object;
            for (; k < end; ++k)
                if (!object || (k - frames_[f - 1].base) % 2 == 1) Py_DECREF(items_[k]);
        }
        Py_XDECREF(root_);
        frames_.clear();
        items_.clear();
        scratch_.busy = false;
    }
    DictBuilder(const DictBuilder&) = delete;
    DictBuilder& operator=(const DictBuilder&) = delete;

    // The value built (a new reference), or null with Python's error set.
    PyObject* Take() {
        if (failed_ || !frames_.empty() || !root_) {
            if (!PyErr_Occurred())
                PyErr_SetString(PyExc_RuntimeError, "the result's members were not complete");
            return nullptr;
        }
        PyObject* v = root_;
        root_ = nullptr;
        return v;
    }

    // An object's members wait on the stack as key and value until it is closed: its dict is
    // then made at its size at once.
    DictBuilder& BeginObject() {
        if (failed_) return *this;
        frames_.push_back({true, nullptr, items_.size()});
        return *this;
    }
    DictBuilder& EndObject() {
        if (failed_) return *this;
        const std::size_t base = frames_.back().base;
        frames_.pop_back();
        const std::size_t n = (items_.size() - base) / 2;
        PyObject* d = NewDict(static_cast<Py_ssize_t>(n));
        int error = d ? 0 : -1;
        for (std::size_t k = base; k < items_.size(); k += 2) {
            if (error == 0) error = PyDict_SetItem(d, items_[k], items_[k + 1]);
            Py_DECREF(items_[k + 1]);
        }
        items_.resize(base);
        if (error != 0) {
            Py_XDECREF(d);
            return Fail();
        }
        return Add(d);
    }
    DictBuilder& BeginArray() {
        if (failed_) return *this;
        frames_.push_back({false, nullptr, items_.size()});
        return *this;
    }
    DictBuilder& EndArray() {
        if (failed_) return *this;
        const std::size_t base = frames_.back().base;
        frames_.pop_back();
        const std::size_t n = items_.size() - base;
        PyObject* l = PyList_New(static_cast<Py_ssize_t>(n));
        if (!l) return Fail();
        // The list takes the items' references.
        for (std::size_t k = 0; k < n; ++k)
            PyList_SET_ITEM(l, static_cast<Py_ssize_t>(k), items_[base + k]);
        items_.resize(base);
        return Add(l);
    }
    [[gnu::always_inline]] DictBuilder& Key(const char* name) {
        if (failed_) return *this;
        PyObject* k = KeyOf(name);
        if (!k) return Fail();
        frames_.back().key = k;
        return *this;
    }

    DictBuilder& Value(std::string_view s) { return Add(Text(s)); }
    DictBuilder& Value(const char* s) { return Add(Text(s)); }
    DictBuilder& Value(const std::string& s) { return Add(Text(s)); }
    DictBuilder& Value(bool b) { return Add(Object(b)); }
    template <std::integral T>
    DictBuilder& Value(T n) {
        return Add(Object(n));
    }
    DictBuilder& Value(float v) { return Add(FloatObject(v)); }
    DictBuilder& Null() { return Add(Py_NewRef(Py_None)); }

    // A list of the values of `values`, made at its size at once.
    template <typename Range>
    DictBuilder& Array(const Range& values) {
        if (failed_) return *this;
        PyObject* l = PyList_New(static_cast<Py_ssize_t>(std::size(values)));
        if (!l) return Fail();
        Py_ssize_t k = 0;
        for (const auto& v : values) {
            PyObject* o = Object(v);
            if (!o) {
                Py_DECREF(l);
                return Fail();
            }
            PyList_SET_ITEM(l, k++, o);
        }
        return Add(l);
    }

    // Adds a value made elsewhere (a new reference; null: a failure with Python's error set).
    [[gnu::always_inline]] DictBuilder& Add(PyObject* v) {
        if (failed_) {
            Py_XDECREF(v);
            return *this;
        }
        if (!v) return Fail();
        if (frames_.empty()) {
            root_ = v;
            return *this;
        }
        Frame& f = frames_.back();
        if (f.object) {
            if (!f.key) {
                Py_DECREF(v);
                PyErr_SetString(PyExc_RuntimeError, "a member without its name");
                return Fail();
            }
            items_.push_back(f.key);  // borrowed: the names live as long as the module
            f.key = nullptr;
        }
        items_.push_back(v);
        return *this;
    }

  private:
    struct Frame {
        bool object;    // an object (its names and values on items_ from `base`), or an array
        PyObject* key;  // the name of the object's next member (borrowed)
        std::size_t base;
    };
    static PyObject* NewDict(Py_ssize_t members) {
#if PY_VERSION_HEX < 0x030D0000
        return _PyDict_NewPresized(members);
#else
        (void)members;
        return PyDict_New();
#endif
    }
    // The stacks keep their storage from call to call on a thread; a builder made while the
    // thread's is in use (a finalizer that predicts, during a collection) has its own.
    struct Scratch {
        std::vector<Frame> frames;
        std::vector<PyObject*> items;
        bool busy = false;
    };
    static Scratch& ScratchOfThread() {
        thread_local Scratch mine;
        if (!mine.busy) {
            mine.busy = true;
            return mine;
        }
        thread_local std::vector<Scratch> more;
        for (Scratch& s : more)
            if (!s.busy) {
                s.busy = true;
                return s;
            }
        more.reserve(more.size() + 8);  // a scratch in use is never moved
        return more.emplace_back(Scratch{{}, {}, true});
    }

    DictBuilder& Fail() {
        failed_ = true;
        return *this;
    }

    Scratch& scratch_;
    std::vector<Frame>& frames_ = scratch_.frames;
    std::vector<PyObject*>& items_ = scratch_.items;
    PyObject* root_ = nullptr;
    bool failed_ = false;
};

}  // namespace tavpy

namespace tav::json {

// The factors' table, the same on every result: made once, and each result given a copy of its
// own (its lists and dicts are the caller's to change).
template <>
void FactorTable(tavpy::DictBuilder& w) {
    static PyObject* table = [] {
        tavpy::DictBuilder b;
        WriteFactorTable(b);
        return b.Take();
    }();
    if (!table) {
        w.Add(nullptr);
        return;
    }
    const Py_ssize_t n = PyList_GET_SIZE(table);
    PyObject* copy = PyList_New(n);
    if (!copy) {
        w.Add(nullptr);
        return;
    }
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* d = PyDict_Copy(PyList_GET_ITEM(table, i));
        if (!d) {
            Py_DECREF(copy);
            w.Add(nullptr);
            return;
        }
        PyList_SET_ITEM(copy, i, d);
    }
    w.Add(copy);
}

}  // namespace tav::json

namespace tavpy {

PyObject* FloatMember(float v) {
    return FloatObject(v);
}

PyObject* ResultDict(const tav::PredictionResult& result) {
    DictBuilder b;
    tav::json::WriteResult(b, result);
    return b.Take();
}

}  // namespace tavpy
