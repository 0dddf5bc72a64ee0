// quelbex._quelbex: the library's bulk call over any buffer, and the command line's file mode,
// for the Python package. Only Python's stable ABI (3.11) and the buffer protocol: one build runs
// on every later Python, with NumPy 1 or 2 or none.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstring>
#include <exception>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "cli/mode.h"
#include "library/quelbex.h"

namespace {

// Every array of one call: the two inputs, the two outputs and the two heights.
constexpr int kMaxArrays = 6;
// The buffer protocol's own ceiling, PyBUF_MAX_NDIM. It sizes the fixed arrays for shapes, strides
// and the running index, so Add must refuse a view with more dimensions before copying from it.
constexpr int kMaxDimensions = 64;

// A buffer held for the length of a call, released however the call ends.
class HeldBuffer {
  public:
    HeldBuffer() = default;
    // Not copyable, since a second release of one view would drop the exporter's count twice, and
    // because the shape and strides of a filled Py_buffer may point into the structure itself.
    HeldBuffer(const HeldBuffer&) = delete;
    HeldBuffer& operator=(const HeldBuffer&) = delete;
    // Releasing a buffer touches Python objects, so a HeldBuffer has to be destroyed with the GIL
    // held.
    ~HeldBuffer() {
        if (held_) {
            PyBuffer_Release(&view_);
        }
    }

    // Call it once per object: a second successful call would overwrite the first view, which
    // would then never be released. On failure the Python error is already set and the destructor
    // has nothing to release.
    bool Get(PyObject* object, int flags) {
        held_ = PyObject_GetBuffer(object, &view_, flags) == 0;
        return held_;
    }
    const Py_buffer& View() const { return view_; }

  private:
    Py_buffer view_{};
    bool held_ = false;
};

// Accepts only values the library can read in place as doubles; nothing is converted or copied. A
// null format means unsigned bytes in the buffer protocol, so it is refused.
bool IsNativeDouble(const Py_buffer& view) {
    if (view.itemsize != static_cast<Py_ssize_t>(sizeof(double)) || view.format == nullptr) {
        return false;
    }
    const std::string_view format(view.format);
    if (format == "d" || format == "@d" || format == "=d") {
        return true;
    }
    // An explicit order mark is accepted only when it matches the machine. The first byte in
    // memory of the integer 1 is 1 on a little-endian machine, where "<d" passes and ">d" does
    // not.
    const unsigned probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    const bool little = first == 1;
    return format == (little ? "<d" : ">d");
}

// The values of one call, as views with their shape; Ok is false with a Python error set.
struct Arrays {
    // Holding the views here keeps the exporters' memory in place until the whole call ends, also
    // when a later Add fails.
    HeldBuffer Held[kMaxArrays];
    const char* Data[kMaxArrays] = {};
    int Count = 0;
    // -1 means no array has been added yet. Zero cannot serve for that, as it is the valid
    // dimension count of a single scalar.
    int Dimensions = -1;
    Py_ssize_t Shape[kMaxDimensions] = {};
    Py_ssize_t Strides[kMaxArrays][kMaxDimensions] = {};

    // Adds `object` (None: no array, Data stays null). Every array has the shape of the first.
    bool Add(PyObject* object, bool writable, const char* name, const char*& data) {
        data = nullptr;
        if (object == Py_None) {
            return true;
        }
        const int index = Count++;
        HeldBuffer& held = Held[index];
        // Without PyBUF_INDIRECT an exporter has to refuse memory reached through suboffsets, so a
        // base pointer and byte strides are enough to find every element.
        if (!held.Get(object, PyBUF_STRIDES | PyBUF_FORMAT | (writable ? PyBUF_WRITABLE : 0))) {
            return false;
        }
        const Py_buffer& view = held.View();
        if (!IsNativeDouble(view)) {
            PyErr_Format(PyExc_TypeError, "%s: expected float64 values in native byte order", name);
            return false;
        }
        if (view.ndim > kMaxDimensions) {
            PyErr_Format(PyExc_ValueError, "%s: too many dimensions", name);
            return false;
        }
        // The first array fixes the shape and nothing is broadcast: after an input of shape (2,
        // 3), an output of shape (6,) is refused although both hold six values.
        if (Dimensions < 0) {
            Dimensions = view.ndim;
            for (int d = 0; d < view.ndim; ++d) {
                Shape[d] = view.shape[d];
            }
        } else {
            bool same = view.ndim == Dimensions;
            for (int d = 0; same && d < view.ndim; ++d) {
                same = view.shape[d] == Shape[d];
            }
            if (!same) {
                PyErr_Format(PyExc_ValueError, "%s: not the shape of the first array", name);
                return false;
            }
        }
        // Strides are in bytes, may be negative, and belong to each array separately; only the
        // shape is shared.
        for (int d = 0; d < view.ndim; ++d) {
            Strides[index][d] = view.strides[d];
        }
        data = static_cast<const char*>(view.buf);
        Data[index] = data;
        return true;
    }

    // The empty product makes a zero-dimensional array count as one point, and one zero length
    // makes the total 0.
    Py_ssize_t Total() const {
        Py_ssize_t total = 1;
        for (int d = 0; d < Dimensions; ++d) {
            total *= Shape[d];
        }
        return total;
    }

    // Fewer, longer dimensions where every array steps through two of them as through one, so
    // that a contiguous block goes to the library in one call however it is viewed.
    void Merge() {
        int kept = 0;
        for (int d = 0; d < Dimensions; ++d) {
            // An index along a dimension of length 1 is always 0, so its stride is never used and
            // must not stop its neighbours from joining. If all of several dimensions have length
            // 1, none is kept and Run treats the data as one scalar point.
            if (Shape[d] == 1 && Dimensions > 1) {
                continue;
            }
            // Two neighbours join when one outer step equals a full run of the inner one, in every
            // array. Shape (2, 3) with strides (24, 8) gives 24 == 8 * 3 and becomes six elements
            // with stride 8. If one array has strides (8, 16) instead, 8 != 16 * 3 and both
            // dimensions stay for all arrays.
            bool joins = kept > 0;
            for (int a = 0; joins && a < Count; ++a) {
                joins = Strides[a][kept - 1] == Strides[a][d] * Shape[d];
            }
            if (joins) {
                Shape[kept - 1] *= Shape[d];
                for (int a = 0; a < Count; ++a) {
                    Strides[a][kept - 1] = Strides[a][d];
                }
                continue;
            }
            // Writing in place is possible because kept never exceeds d, so no entry still to be
            // read is overwritten. The order of the dimensions is kept, and with it the C order of
            // the statuses.
            Shape[kept] = Shape[d];
            for (int a = 0; a < Count; ++a) {
                Strides[a][kept] = Strides[a][d];
            }
            ++kept;
        }
        Dimensions = kept;
    }
};

// The index in Arrays of each role's array, -1 for none.
struct Roles {
    int InFirst = -1, InSecond = -1, InHeight = -1, OutFirst = -1, OutSecond = -1, OutHeight = -1;
};

// Converts every element, the innermost dimension in one library call each; the statuses (when
// asked for) go to `status` in C order. Returns the number converted, or -1 for a call the
// library refused.
Py_ssize_t Run(const Arrays& arrays, const Roles& roles, quelbex_method method,
               quelbex_direction direction, quelbex_axes axes, unsigned char* status) {
    const int dimensions = arrays.Dimensions;
    // Must not be 0, or the loop below would never advance; Transform returns early for empty
    // arrays.
    const Py_ssize_t inner = dimensions == 0 ? 1 : arrays.Shape[dimensions - 1];
    Py_ssize_t index[kMaxDimensions] = {};
    const char* start[kMaxArrays] = {};
    Py_ssize_t converted = 0;
    // Turns a role into a pointer for the current run; an absent array becomes the null pointer by
    // which the library recognises a missing height.
    const auto at = [&](int role) -> const char* { return role < 0 ? nullptr : start[role]; };
    const auto step = [&](int role) -> std::ptrdiff_t {
        return role < 0 || dimensions == 0 ? 0 : arrays.Strides[role][dimensions - 1];
    };
    // Each pass handles one innermost run. With shape (2, 3) left unmerged there are two calls, at
    // done 0 and 3, and their statuses start at bytes 0 and 3.
    for (Py_ssize_t done = 0; done < arrays.Total(); done += inner) {
        for (int a = 0; a < arrays.Count; ++a) {
            start[a] = arrays.Data[a];
            for (int d = 0; d + 1 < dimensions; ++d) {
                start[a] += index[d] * arrays.Strides[a][d];
            }
        }
        // The outputs are kept as const pointers like the inputs; casting the const away is valid
        // because Transform requested those buffers as writable.
        const ptrdiff_t got = quelbex_transform(
            method, direction, axes, static_cast<size_t>(inner),
            reinterpret_cast<const double*>(at(roles.InFirst)), step(roles.InFirst),
            reinterpret_cast<const double*>(at(roles.InSecond)), step(roles.InSecond),
            reinterpret_cast<const double*>(at(roles.InHeight)), step(roles.InHeight),
            const_cast<double*>(reinterpret_cast<const double*>(at(roles.OutFirst))),
            step(roles.OutFirst),
            const_cast<double*>(reinterpret_cast<const double*>(at(roles.OutSecond))),
            step(roles.OutSecond),
            const_cast<double*>(reinterpret_cast<const double*>(at(roles.OutHeight))),
            step(roles.OutHeight), status == nullptr ? nullptr : status + done, 1);
        if (got == QUELBEX_INVALID_CALL) {
            return -1;
        }
        converted += got;
        // Advances the outer indices like an odometer, last one fastest. For shape (2, 2, 5) they
        // run (0,0), (0,1), (1,0), (1,1), with five points converted at each.
        for (int d = dimensions - 2; d >= 0; --d) {
            if (++index[d] < arrays.Shape[d]) {
                break;
            }
            index[d] = 0;
        }
    }
    return converted;
}

// transform(method, direction, axes, in_first, in_second, in_height, out_first, out_second,
//           out_height, status) -> number converted
PyObject* Transform(PyObject*, PyObject* args) {
    int method = 0, direction = 0, axes = 0;
    PyObject *inFirst, *inSecond, *inHeight, *outFirst, *outSecond, *outHeight, *status;
    if (!PyArg_ParseTuple(args, "iiiOOOOOOO:transform", &method, &direction, &axes, &inFirst,
                          &inSecond, &inHeight, &outFirst, &outSecond, &outHeight, &status)) {
        return nullptr;
    }
    Arrays arrays;
    Roles roles;
    const char* data = nullptr;
    // The index is read before Add raises Count. None leaves data null and takes no slot, so
    // without an input height the first output gets index 2.
    const auto add = [&](PyObject* object, bool writable, const char* name, int& role) {
        const int index = arrays.Count;
        if (!arrays.Add(object, writable, name, data)) {
            return false;
        }
        role = data == nullptr ? -1 : index;
        return true;
    };
    // Add takes None as an absent array, so the four required ones have to be checked beforehand.
    if (inFirst == Py_None || inSecond == Py_None || outFirst == Py_None || outSecond == Py_None) {
        PyErr_SetString(PyExc_TypeError, "the two inputs and the two outputs are required");
        return nullptr;
    }
    if (!add(inFirst, false, "in_first", roles.InFirst) ||
        !add(inSecond, false, "in_second", roles.InSecond) ||
        !add(inHeight, false, "in_height", roles.InHeight) ||
        !add(outFirst, true, "out_first", roles.OutFirst) ||
        !add(outSecond, true, "out_second", roles.OutSecond) ||
        !add(outHeight, true, "out_height", roles.OutHeight)) {
        return nullptr;
    }
    const Py_ssize_t total = arrays.Total();
    HeldBuffer statusBuffer;
    unsigned char* statusBytes = nullptr;
    if (status != Py_None) {
        // The statuses are written as consecutive bytes, hence the demand for contiguous memory.
        // Its shape is free as long as the length in bytes equals the number of points.
        if (!statusBuffer.Get(status, PyBUF_WRITABLE | PyBUF_C_CONTIGUOUS)) {
            return nullptr;
        }
        if (statusBuffer.View().len != total) {
            PyErr_SetString(PyExc_ValueError, "status: one byte per point is needed");
            return nullptr;
        }
        statusBytes = static_cast<unsigned char*>(statusBuffer.View().buf);
    }
    if (total == 0) {
        return PyLong_FromSsize_t(0);
    }
    arrays.Merge();
    Py_ssize_t converted = 0;
    // Run uses no Python API, so other Python threads may work meanwhile. The buffers stay held
    // until after the GIL is taken back, and errors can be set only then.
    Py_BEGIN_ALLOW_THREADS;
    converted = Run(arrays, roles, static_cast<quelbex_method>(method),
                    static_cast<quelbex_direction>(direction), static_cast<quelbex_axes>(axes),
                    statusBytes);
    Py_END_ALLOW_THREADS;
    if (converted < 0) {
        PyErr_SetString(PyExc_ValueError,
                        "the library refused the call (method, direction, axes or heights)");
        return nullptr;
    }
    return PyLong_FromSsize_t(converted);
}

// convert_file(words: sequence of bytes) -> (exit status, standard output, standard error): the
// command line's file mode on those words, in this process.
PyObject* ConvertFile(PyObject*, PyObject* words) {
    // Gives a new reference to a list or tuple, which every way out below has to release.
    PyObject* sequence = PySequence_Fast(words, "convert_file takes a sequence of bytes");
    if (sequence == nullptr) {
        return nullptr;
    }
    std::vector<std::string> args;
    const Py_ssize_t count = PySequence_Size(sequence);
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* word = PySequence_GetItem(sequence, i);
        char* bytes = nullptr;
        Py_ssize_t size = 0;
        // Asking for the size lets a word contain zero bytes. An item that is not bytes sets a
        // TypeError, which also happens when a single bytes object is passed, since its items are
        // integers.
        const bool ok = word != nullptr && PyBytes_AsStringAndSize(word, &bytes, &size) == 0;
        if (ok) {
            // The bytes belong to the Python object, so they are copied before its reference is
            // dropped; the conversion can then run without the GIL.
            args.emplace_back(bytes, static_cast<std::size_t>(size));
        }
        Py_XDECREF(word);
        if (!ok) {
            Py_DECREF(sequence);
            return nullptr;
        }
    }
    Py_DECREF(sequence);

    // The modes must include one named "file", since the run below goes through this pointer.
    const quelbex::Mode* file = nullptr;
    for (const quelbex::Mode& mode : quelbex::Modes()) {
        if (mode.Name == "file") {
            file = &mode;
        }
    }
    int status = 2;
    std::string out, err;
    // Python errors cannot be set without the GIL, so a caught exception is noted in these two
    // variables and raised after the lock is back.
    bool outOfMemory = false;
    std::string failure;
    Py_BEGIN_ALLOW_THREADS;
    try {
        // An empty stream stands in for standard input, so a read from it meets the end at once.
        std::istringstream in;
        std::ostringstream outStream, errStream;
        status = file->Run(args, in, outStream, errStream);
        out = outStream.str();
        err = errStream.str();
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    Py_END_ALLOW_THREADS;
    if (outOfMemory) {
        return PyErr_NoMemory();
    }
    if (!failure.empty()) {
        PyErr_SetString(PyExc_RuntimeError, failure.c_str());
        return nullptr;
    }
    // "s#" decodes the text as UTF-8 into str, and bytes that are not valid UTF-8 make the call
    // raise. The lengths have to be Py_ssize_t, as PY_SSIZE_T_CLEAN demands.
    return Py_BuildValue("(is#s#)", status, out.data(), static_cast<Py_ssize_t>(out.size()),
                         err.data(), static_cast<Py_ssize_t>(err.size()));
}

PyObject* StatusText(PyObject*, PyObject* code) {
    const long value = PyLong_AsLong(code);
    // -1 is also a legitimate integer result, so only a pending exception tells a failed
    // conversion from the number itself.
    if (value == -1 && PyErr_Occurred()) {
        return nullptr;
    }
    return PyUnicode_FromString(quelbex_status_text(static_cast<quelbex_status>(value)));
}

PyObject* Version(PyObject*, PyObject*) {
    return PyUnicode_FromString(quelbex_version());
}

// The flags must match how each function reads its second parameter: a tuple for METH_VARARGS, the
// bare argument for METH_O. The null entry ends the table.
PyMethodDef kMethods[] = {
    {"transform", Transform, METH_VARARGS,
     "transform(method, direction, axes, in_first, in_second, in_height, out_first, "
     "out_second, out_height, status) -> number converted"},
    {"convert_file", ConvertFile, METH_O,
     "convert_file(words) -> (status, out, err): the command line's file mode"},
    {"status_text", StatusText, METH_O, "status_text(code) -> the Czech text of a status"},
    {"version", Version, METH_NOARGS, "version() -> the library's version"},
    {nullptr, nullptr, 0, nullptr},
};

// The size -1 declares that the module keeps no per-module state and does not support
// sub-interpreters. Python keeps pointers to this structure and the method table, so both are
// static.
PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT,
    "_quelbex",
    "The C library behind the quelbex package.",
    -1,
    kMethods,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

// The name after PyInit_ has to equal the last part of the module's import name, and the function
// stands outside the unnamed namespace so that the importer can find it.
PyMODINIT_FUNC PyInit__quelbex() {
    PyObject* module = PyModule_Create(&kModule);
    if (module == nullptr) {
        return nullptr;
    }
    // The values come from the library's enums, so Python code can pass them to transform and
    // compare status bytes with them without repeating the numbers.
    const struct {
        const char* Name;
        long Value;
    } constants[] = {
        {"PUBLISHED", QUELBEX_PUBLISHED},
        {"CUZK", QUELBEX_CUZK},
        {"FORWARD", QUELBEX_FORWARD},
        {"INVERSE", QUELBEX_INVERSE},
        {"AXES_5514", QUELBEX_AXES_5514},
        {"AXES_5513", QUELBEX_AXES_5513},
        {"AXES_YX", QUELBEX_AXES_YX},
        {"CONVERTED", QUELBEX_CONVERTED},
        {"OUTSIDE_TABLE", QUELBEX_OUTSIDE_TABLE},
        {"NOT_A_NUMBER", QUELBEX_NOT_A_NUMBER},
        {"OUT_OF_RANGE", QUELBEX_OUT_OF_RANGE},
        {"NO_CONVERGENCE", QUELBEX_NO_CONVERGENCE},
        {"INVALID_ARGUMENT", QUELBEX_INVALID_ARGUMENT},
    };
    for (const auto& constant : constants) {
        if (PyModule_AddIntConstant(module, constant.Name, constant.Value) != 0) {
            // Adding a constant does not take over the module reference, so a failure here must
            // release it before the error is passed on.
            Py_DECREF(module);
            return nullptr;
        }
    }
    return module;
}
