// The native part of the Python module `tavsuite`: thin bindings over bridge.h. The public
// functions, their docstrings and the conversions of pandas and xarray are in tavsuite/__init__.py.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "bridge.h"
#include "result_dict.h"
#include "tav/render/json/json_writer.h"
namespace tavpy {}

namespace py = pybind11;

namespace {

// Null until module initialisation creates the class. It then keeps its own reference for the life
// of the process, so SetFileError can use it whatever happens to the module's TavError attribute.
PyObject* tavError = nullptr;

// The data files are not UTF-8: their texts are given to Python as their Latin-1 reading, as the
// JSON's escapes give them.
py::str Latin1(std::string_view text) {
    // Latin-1 maps each byte to the code point of the same number (byte 0xE9 becomes U+00E9), so
    // no byte sequence is refused. The length is passed, so a NUL byte does not end the text.
    return py::reinterpret_steal<py::str>(
        PyUnicode_DecodeLatin1(text.data(), static_cast<py::ssize_t>(text.size()), nullptr));
}

py::list Latin1List(const std::vector<std::string>& texts) {
    py::list l;
    for (const auto& t : texts) l.append(Latin1(t));
    return l;
}

// Asked from the waiting thread (the GIL released): runs Python's signal handlers, so that Ctrl-C
// raises KeyboardInterrupt, and says whether one raised.
bool InterruptRequested() {
    // WithoutGil has released the GIL around the run that asks this, so it must be taken back
    // before any Python call.
    py::gil_scoped_acquire gil;
    // A raised error stays set in this thread's Python state; the true makes the bridge throw
    // Interrupted, and WithoutGil then picks that error up.
    return PyErr_CheckSignals() != 0;
}

// Runs f with the GIL released and returns its result. f must therefore touch no Python object,
// except by taking the GIL back as InterruptRequested does.
template <typename F>
auto WithoutGil(F&& f) {
    try {
        // Declared inside the try, so that unwinding destroys it and takes the GIL back before the
        // handler runs. Outside the try, the handler would fetch the Python error without the GIL.
        py::gil_scoped_release release;
        return f();
    } catch (const tavpy::Interrupted&) {
        // The constructor takes over the error that the signal handler left set, here
        // KeyboardInterrupt for Ctrl-C.
        throw py::error_already_set();
    }
}

// Turns Python's `kind` into the bridge's number: None gives 0 (the climate's own), a string goes
// to ParseKind, a whole number must be 1 to 6. An explicit 0 is refused, so 0 comes from an int
// for no caller.
int KindOf(const py::object& kind) {
    if (kind.is_none()) return 0;
    if (py::isinstance<py::str>(kind)) return tavpy::ParseKind(kind.cast<std::string>());
    // Any whole number (a numpy integer too), but not a bool or a float.
    if (py::isinstance<py::bool_>(kind) || !PyIndex_Check(kind.ptr()))
        throw py::type_error("kind must be an int from 1 to 6 or an extension such as \"CML\"");
    // Calls the object's __index__, so a numpy integer 3 becomes the Python int 3. That method may
    // itself raise, and its error is passed on.
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(kind.ptr()));
    if (!index) throw py::error_already_set();
    int overflow = 0;
    // A number such as 2**70 sets `overflow` rather than a Python error, so it ends in the same
    // ValueError as 0 or 7.
    const long long k = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow != 0 || k < 1 || k > 6)
        throw py::value_error("kind " + py::str(kind).cast<std::string>() +
                              ": not a climate kind (1 to 6, or CML, CMV, CTL, CTV, CWL, CWV)");
    return static_cast<int>(k);
}

// A message that names files, as Python names them (os.fsdecode): bytes that are not UTF-8, as a
// name from a Latin-1 run list may hold, are kept as surrogate escapes rather than refused.
py::str FsText(const std::string& text) {
    // Takes the size rather than a C string, so a message with a NUL byte in a file name is kept
    // whole.
    PyObject* s =
        PyUnicode_DecodeFSDefaultAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
    if (!s) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(s);
}

py::list FsTexts(const std::vector<std::string>& texts) {
    py::list l;
    for (const auto& t : texts) l.append(FsText(t));
    return l;
}

// Builds a TavError with its file, line and reason and makes it the current Python error, without
// throwing. Both PyPredict and the module's exception translator end here; the GIL must be held.
void SetFileError(const tavpy::FileError& e) {
    // Uses `message` and not what(), which as a C string would end at the first NUL byte.
    py::object err = py::reinterpret_borrow<py::object>(tavError)(FsText(e.message));
    err.attr("file") = e.file.empty() ? py::object(py::none()) : FsText(e.file);
    // Line numbers count from 1, so 0 or less means that no line is known and Python gets None.
    err.attr("line") = e.line > 0 ? py::object(py::int_(e.line)) : py::object(py::none());
    err.attr("reason") = FsText(e.reason.empty() ? e.message : e.reason);
    PyErr_SetObject(tavError, err.ptr());
}

// The object of class T that a Python argument holds, or TypeError naming the argument.
template <typename T>
const T& Argument(PyObject* arg, const char* name, const char* what) {
    // The caster is local, but the reference it gives is to the C++ object inside `arg`, so it
    // holds as long as the caller keeps `arg` alive.
    py::detail::make_caster<T> caster;
    // `false` forbids implicit conversions, so only a real instance of T is accepted; None is
    // refused too.
    if (!caster.load(arg, false))
        throw py::type_error(std::string(name) + " must be " + what + ", not " +
                             Py_TYPE(arg)->tp_name);
    return py::detail::cast_op<const T&>(caster);
}

// predict(plant, soil, climate, kind), as tavsuite.predict calls it: a plain fast call, since
// pybind11's dispatch (overloads, keywords) would cost about a tenth of the call here.
PyObject* PyPredict(PyObject*, PyObject* const* args, Py_ssize_t n) {
    // No pybind11 dispatcher stands around this function, so every C++ exception must be turned
    // into a Python error here. The specific handlers come before std::exception, which is a base
    // of their types and would otherwise turn them all into RuntimeError.
    try {
        // Checked first, because the lines below read args[0] to args[3] directly.
        if (n != 4) throw py::type_error("predict takes plant, soil, climate and kind");
        const auto& plant = Argument<tavpy::Plant>(args[0], "plant", "a Plant from read_plant");
        const auto& soil = Argument<tavpy::Soil>(args[1], "soil", "a Soil from read_soil");
        const auto& climate =
            Argument<tavpy::Climate>(args[2], "climate", "a Climate from read_climate");
        const int kind = KindOf(py::reinterpret_borrow<py::object>(args[3]));
        // Predict's result is overwritten by this thread's next prediction, so the dict is built
        // from it at once.
        return tavpy::ResultDict(tavpy::Predict(plant, soil, climate, kind));
    } catch (const tavpy::FileError& e) {
        SetFileError(e);
    } catch (const tavpy::BadValue& e) {
        PyErr_SetString(PyExc_ValueError, e.what());
    } catch (py::error_already_set& e) {
        e.restore();
    } catch (const py::builtin_exception& e) {
        // Exceptions such as py::type_error exist only in C++ until set_error makes them the
        // current Python error.
        e.set_error();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_RuntimeError, e.what());
    }
    // Null tells the interpreter that the call failed with the error set above.
    return nullptr;
}

// Copies into a new array that owns its memory, so it may outlive the climate it came from, and
// writing to it leaves the climate unchanged.
py::array_t<float> Floats(const float* values, std::size_t n) {
    py::array_t<float> a(static_cast<py::ssize_t>(n));
    std::copy(values, values + n, a.mutable_data());
    return a;
}

// Checks every argument while the GIL is held, reduces them to bare pointers and sizes in `in`,
// `soils` and `out`, then runs the bridge without the GIL. The arrays behind those pointers must
// live until the run ends.
py::dict PredictGrid(const py::dict& items, const tavpy::Plant& plant, const py::object& soil,
                     const py::object& kind, int start, const py::object& latitude, int jobs,
                     const py::object& soilClasses) {
    tavpy::GridInput in;
    in.kind = KindOf(kind);
    // KindOf gives 0 for None, meaning the climate file's own kind, but a grid has no climate file
    // to take one from.
    if (in.kind == 0) throw py::value_error("kind must be given for a grid");
    in.start = start;
    const auto& names = tavpy::ItemNames();
    // Holds a reference to each item array, since in.items keeps bare pointers and the caller's
    // dict could change while the GIL is released.
    std::vector<py::array> held;
    bool first = true;
    for (const auto& [key, value] : items) {
        const std::string name = py::cast<std::string>(key);
        const auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end())
            throw py::value_error("unknown item \"" + name +
                                  "\" (rain, evap, irrig, flood, daylength, solar, tmax, tmin, "
                                  "tlow, wind, wind_max)");
        // The position in ItemNames is the slot in in.items: rain goes to 0 and wind_max, the
        // eleventh, to 10.
        const int i = static_cast<int>(found - names.begin());
        if (!py::isinstance<py::array>(value))
            throw py::type_error("the item \"" + name + "\" is not a numpy array");
        py::array a = py::reinterpret_borrow<py::array>(value);
        // Compares dtype objects by identity, so a byte-swapped float32 is refused along with the
        // integer types; the bridge reads the buffer as native floats.
        const bool single = a.dtype().is(py::dtype::of<float>());
        if (!single && !a.dtype().is(py::dtype::of<double>()))
            throw py::type_error("the item \"" + name + "\" is of dtype " +
                                 py::str(a.dtype()).cast<std::string>() +
                                 ", not float32 or float64");
        if (a.ndim() != 3 || a.shape(0) != 12)
            throw py::value_error("the item \"" + name + "\" has shape " +
                                  py::str(py::tuple(py::cast(std::vector<py::ssize_t>(
                                              a.shape(), a.shape() + a.ndim()))))
                                      .cast<std::string>() +
                                  ", not (12, H, W)");
        // The first item in the dict's order sets the grid's height and width, and the later ones
        // must match it.
        if (first) {
            in.height = a.shape(1);
            in.width = a.shape(2);
            first = false;
        } else if (a.shape(1) != in.height || a.shape(2) != in.width) {
            throw py::value_error("the item \"" + name + "\" is " + std::to_string(a.shape(1)) +
                                  " x " + std::to_string(a.shape(2)) + " cells, not " +
                                  std::to_string(in.height) + " x " + std::to_string(in.width) +
                                  " as the items before it");
        }
        // The bridge gets a pointer without strides, so a view such as a[:, :, ::2] would be read
        // from the wrong places. Refusing it also means that no item is ever copied here.
        if (!(a.flags() & py::array::c_style))
            throw py::value_error("the item \"" + name + "\" is not C-contiguous");
        held.push_back(a);
        in.items[i] = a.data();
        in.single[i] = single;
    }
    // Still true only if the dict was empty, when height and width were never set.
    if (first) throw py::value_error("no items given");
    // Declared outside the `if` because in.latitude points into it until the run ends. Integers
    // and float32 are converted to a float64 copy; a suitable array is used as it is.
    py::array_t<double, py::array::c_style | py::array::forcecast> lat;
    if (!latitude.is_none()) {
        lat = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(latitude);
        if (!lat) throw py::type_error("latitude must be a number or an array of numbers");
        // The number of dimensions decides the reading, so a square grid is not ambiguous: for 3 x
        // 3 cells, (3,) is one latitude per row and (3, 3) one per cell.
        if (lat.ndim() == 1 && lat.shape(0) == in.height) {
            in.latitudePerCell = false;
        } else if (lat.ndim() == 2 && lat.shape(0) == in.height && lat.shape(1) == in.width) {
            in.latitudePerCell = true;
        } else {
            throw py::value_error("latitude must have one value per row (" +
                                  std::to_string(in.height) + ",) or per cell (" +
                                  std::to_string(in.height) + ", " + std::to_string(in.width) +
                                  ")");
        }
        in.latitude = lat.data();
    }
    tavpy::GridSoils soils;
    // Outlives the branch that fills it for the same reason as `lat`: in.soilClass points into its
    // data.
    py::array_t<double, py::array::c_style | py::array::forcecast> classes;
    if (py::isinstance<tavpy::Soil>(soil)) {
        if (!soilClasses.is_none())
            throw py::value_error("soil classes need a mapping of each class to its soil");
        // byClass stays empty, which makes the bridge use soils[0] for every cell.
        soils.soils.push_back(soil.cast<const tavpy::Soil*>());
    } else if (py::isinstance<py::dict>(soil)) {
        for (const auto& [key, value] : soil.cast<py::dict>()) {
            if (!py::isinstance<tavpy::Soil>(value))
                throw py::type_error("each class must map to a soil from read_soil");
            const double cls = py::cast<double>(py::reinterpret_borrow<py::object>(key));
            // Written as a negated equality so that NaN is refused as well. The bound stops
            // infinities and keeps the number below 2^53, where a double still holds every whole
            // number exactly and the cast to long long cannot overflow.
            if (!(cls == std::floor(cls)) || std::fabs(cls) > 9e15)
                throw py::value_error("a soil class must be a whole number, not " +
                                      py::str(key).cast<std::string>());
            // The size before the push is the index the soil is about to get, so this line must
            // come first: {7: a, 9: b} gives 7 -> 0 and 9 -> 1.
            soils.byClass[static_cast<long long>(cls)] = static_cast<int>(soils.soils.size());
            soils.soils.push_back(value.cast<const tavpy::Soil*>());
        }
        if (soils.soils.empty()) throw py::value_error("the mapping of soil classes is empty");
        if (soilClasses.is_none())
            throw py::value_error("soils by class need soil_classes, the class of each cell");
        classes =
            py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(soilClasses);
        if (!classes) throw py::type_error("soil_classes must be an array of numbers");
        if (classes.ndim() != 2 || classes.shape(0) != in.height || classes.shape(1) != in.width)
            throw py::value_error("soil_classes must have the shape (" + std::to_string(in.height) +
                                  ", " + std::to_string(in.width) + ") of the grid");
        in.soilClass = classes.data();
    } else {
        throw py::type_error("soil must be a soil from read_soil or a dict of classes and soils");
    }
    const std::vector<py::ssize_t> seasons{12, static_cast<py::ssize_t>(in.height),
                                           static_cast<py::ssize_t>(in.width)};
    const std::vector<py::ssize_t> plane{static_cast<py::ssize_t>(in.height),
                                         static_cast<py::ssize_t>(in.width)};
    // Numpy allocates these without clearing them, so their contents mean nothing until the bridge
    // has written them.
    py::array_t<float> lgs(seasons), ovlr(seasons), bestStart(plane), bestOvlr(plane),
        windowSize(plane), windowMask(plane);
    tavpy::GridOutput out;
    // The pointers are taken while the GIL is held, so that the run itself needs no Python object.
    out.lgs = lgs.mutable_data();
    out.ovlr = ovlr.mutable_data();
    out.bestStart = bestStart.mutable_data();
    out.bestOvlr = bestOvlr.mutable_data();
    out.windowSize = windowSize.mutable_data();
    out.windowMask = windowMask.mutable_data();
    WithoutGil([&] {
        tavpy::PredictGrid(plant, soils, in, out, jobs, InterruptRequested);
        return 0;
    });
    py::dict result;
    result["lgs"] = lgs;
    result["ovlr"] = ovlr;
    result["best_start"] = bestStart;
    result["best_ovlr"] = bestOvlr;
    result["window_size"] = windowSize;
    result["window_mask"] = windowMask;
    result["_warnings"] = out.warnings;
    return result;
}

}  // namespace

// Runs once at import. The exception class comes before whatever can raise it, and the classes
// come before the functions that take them, so that pybind11 knows their Python names when it
// writes the signatures.
PYBIND11_MODULE(_tavsuite, m) {
    m.doc() = "The native part of tavsuite; use the functions of the tavsuite package.";

    // Named under `tavsuite` rather than this native module, so tracebacks show the public name.
    tavError = PyErr_NewException("tavsuite.TavError", PyExc_Exception, nullptr);
    m.attr("TavError") = py::handle(tavError);
    m.attr("SCHEMA_VERSION") = tavpy::SchemaVersion();
    // Serves the functions bound through pybind11; PyPredict has its own handlers. Anything but a
    // FileError leaves the rethrow uncaught and goes on to the other translators, where pybind11's
    // own makes BadValue, a std::invalid_argument, a ValueError.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const tavpy::FileError& e) {
            SetFileError(e);
        }
    });

    // No constructor is bound here or for Soil and Climate, so Python gets these objects only from
    // the read functions, and their fields are read-only.
    py::class_<tavpy::Plant>(m, "Plant", "A plant file, read once.")
        .def_readonly("path", &tavpy::Plant::path, "the path the file was read from")
        .def_readonly("name", &tavpy::Plant::name, "the file name the results print")
        .def_property_readonly(
            "identification", [](const tavpy::Plant& p) { return Latin1List(p.identification); },
            "the identification lines of the file, before its *** line")
        .def_property_readonly(
            "blocks",
            [](const tavpy::Plant& p) {
                // A new array at each access, with one row per block. Block f is row f - 1 and
                // column r is r - 1, so T(4, 21) is blocks[3, 20].
                py::array_t<float> a(
                    {static_cast<py::ssize_t>(p.blocks.size()), static_cast<py::ssize_t>(30)});
                float* d = a.mutable_data();
                // std::copy returns the position after the last value written, so each block
                // continues where the one before ended.
                for (const auto& b : p.blocks) d = std::copy(b.begin(), b.end(), d);
                return a;
            },
            "the relationship table: one row of the 30 values T(f, 1..30) per block (float32)")
        .def_readonly("nld", &tavpy::Plant::nld,
                      "NLD, the non-limiting rooting depth (cm): T(4, 21)")
        .def_readonly("potential_rooting_depth", &tavpy::Plant::potentialRootingDepth,
                      "the potential rooting depth (cm): T(4, 22)")
        .def_readonly("nominated_height", &tavpy::Plant::nominatedHeight,
                      "the nominated height (m): T(15, 22)")
        .def_readonly("optdu", &tavpy::Plant::optdu,
                      "OPTDU, the optimum development units per week: T(18, 21) (0 read as 50)")
        .def_readonly("sumdu", &tavpy::Plant::sumdu,
                      "SUMDU, the development units to maturity: T(18, 23) (9999: perennial)")
        .def_readonly("petcf", &tavpy::Plant::petcf, "PETCF: T(19, 21)")
        .def_readonly("perennial", &tavpy::Plant::perennial,
                      "True for SUMDU 9999: no growing seasons")
        .def("__repr__", [](const tavpy::Plant& p) { return "<tavsuite.Plant " + p.path + ">"; });

    py::class_<tavpy::Soil>(m, "Soil", "A soil file, read once.")
        .def_readonly("path", &tavpy::Soil::path, "the path the file was read from")
        .def_readonly("name", &tavpy::Soil::name, "the file name the results print")
        .def_property_readonly(
            "site_name",
            [](const tavpy::Soil& s) -> py::object {
                // The flag separates a site line with an empty name, given as "", from a file with
                // no site line, given as None.
                if (!s.hasSiteName) return py::none();
                return Latin1(s.siteName);
            },
            "the site name of the \" 1.\" line, or None when the file has none")
        .def_property_readonly(
            "items",
            [](const tavpy::Soil& s) {
                py::dict d;
                // If the file gives an item twice, the later value replaces the earlier one.
                for (const auto& [item, value] : s.items) d[py::int_(item)] = value;
                return d;
            },
            "the items the file gives, by item number (0 to 50), as read")
        .def("__repr__", [](const tavpy::Soil& s) { return "<tavsuite.Soil " + s.path + ">"; });

    // Kept in a variable so that the loop below can add one property per item to the same class.
    auto climate = py::class_<tavpy::Climate>(m, "Climate", "A climate file, read once.");
    climate.def_readonly("path", &tavpy::Climate::path, "the path the file was read from")
        .def_readonly("name", &tavpy::Climate::name, "the file name the results print")
        .def_property_readonly(
            "kind",
            [](const tavpy::Climate& c) -> py::object {
                if (c.kind == 0) return py::none();
                return py::int_(c.kind);
            },
            "the climate kind 1 to 6 its extension names, or None")
        .def_property_readonly(
            "site_name", [](const tavpy::Climate& c) { return Latin1(c.siteName); },
            "the site name the file gives")
        .def_property_readonly(
            "periods",
            [](const tavpy::Climate& c) {
                return Latin1List(std::vector<std::string>(c.periods.begin(), c.periods.end()));
            },
            "the names of the twelve periods")
        .def_property_readonly(
            "items",
            [](const tavpy::Climate& c) {
                py::dict d;
                for (int i = 0; i < 11; ++i)
                    d[tavpy::ItemNames()[i]] = Floats(c.items[i].data(), 12);
                return d;
            },
            "the eleven items by name, each twelve values (float32) as read")
        .def("__repr__",
             [](const tavpy::Climate& c) { return "<tavsuite.Climate " + c.path + ">"; });
    for (int i = 0; i < 11; ++i)
        climate.def_property_readonly(
            tavpy::ItemNames()[i],
            [i](const tavpy::Climate& c) { return Floats(c.items[i].data(), 12); },
            "the twelve values of this item (float32), as read");

    m.def("read_plant", &tavpy::ReadPlant, py::arg("path"));
    m.def("read_soil", &tavpy::ReadSoil, py::arg("path"));
    m.def("read_climate", &tavpy::ReadClimate, py::arg("path"));
    m.def("parse_kind", &KindOf, py::arg("kind"));
    // Static because the function object keeps a pointer to this definition. METH_FASTCALL makes
    // the interpreter pass an argument array and a count, which is PyPredict's real signature; the
    // casts only fit it into the PyCFunction field.
    static PyMethodDef predictDef = {
        "predict", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(PyPredict)),
        METH_FASTCALL, "predict(plant, soil, climate, kind): the dict of one run"};
    m.add_object("predict", py::reinterpret_steal<py::object>(
                                PyCFunction_NewEx(&predictDef, nullptr, m.attr("__name__").ptr())));
    m.def(
        "predict_json",
        [](const tavpy::Plant& p, const tavpy::Soil& s, const tavpy::Climate& c,
           const py::object& kind) { return tavpy::PredictJson(p, s, c, KindOf(kind)); },
        py::arg("plant"), py::arg("soil"), py::arg("climate"), py::arg("kind") = py::none());
    m.def(
        "predict_batch",
        [](const std::vector<
               std::tuple<const tavpy::Plant*, const tavpy::Soil*, const tavpy::Climate*>>& runs,
           const py::object& kind, int jobs, const std::string& table) {
            std::vector<tavpy::BatchRun> list;
            list.reserve(runs.size());
            for (const auto& [p, s, c] : runs) {
                // pybind11 turns None into a null pointer, so each run is checked before the
                // bridge can dereference it.
                if (!p || !s || !c)
                    throw py::type_error("a run needs a plant, a soil and a climate");
                list.push_back({p, s, c});
            }
            // Done before WithoutGil because KindOf works on Python objects and needs the GIL.
            const int k = KindOf(kind);
            tavpy::BatchResult r = WithoutGil(
                [&] { return tavpy::PredictBatch(list, k, jobs, table, InterruptRequested); });
            // The CSV goes out as bytes since names from the data files need not be UTF-8; the
            // messages are decoded as file names are.
            return py::make_tuple(py::bytes(r.csv), FsTexts(r.errors));
        },
        py::arg("runs"), py::arg("kind"), py::arg("jobs"), py::arg("table"));
    m.def(
        "predict_run_list",
        [](const std::string& path, const std::string& plantDir, const py::object& kind, int jobs,
           const std::string& table) {
            const int k = KindOf(kind);
            tavpy::BatchResult r = WithoutGil([&] {
                return tavpy::PredictRunList(path, plantDir, k, jobs, table, InterruptRequested);
            });
            return py::make_tuple(py::bytes(r.csv), FsTexts(r.errors));
        },
        py::arg("path"), py::arg("plant_dir"), py::arg("kind"), py::arg("jobs"), py::arg("table"));
    m.attr("TABLES") = py::tuple(py::cast(tavpy::TableNames()));
    m.def("predict_grid", &PredictGrid, py::arg("items"), py::arg("plant"), py::arg("soil"),
          py::arg("kind"), py::arg("start"), py::arg("latitude"), py::arg("jobs"),
          py::arg("soil_classes"));
    // Gives one float both as the Python value from FloatMember and as the JSON text from
    // AppendFloat, so the two can be compared. Taking the bits lets a caller choose the exact
    // float, with no rounding from a Python double.
    m.def(
        "_float_member",
        [](std::uint32_t bits) {
            float v = 0;
            // Copies the bit pattern without converting the number: 0x3F800000 becomes 1.0, not
            // 1065353216.0.
            std::memcpy(&v, &bits, sizeof v);
            PyObject* value = tavpy::FloatMember(v);
            if (!value) throw py::error_already_set();
            std::string text;
            tav::json::AppendFloat(text, v);
            return py::make_tuple(py::reinterpret_steal<py::object>(value), text);
        },
        py::arg("bits"));
    m.def("job_count", &tavpy::JobCount, py::arg("jobs"));
}
