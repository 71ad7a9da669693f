// A prediction as the Python dict of its JSON object, built from the result itself: the JSON
// renderer's members (tav/render/json/result_members.h) written into Python objects rather than
// text, so the dict has the members, order and values json.loads gives for the command line's
// JSON, without the text.
#pragma once

#include <Python.h>

namespace tav {
struct PredictionResult;
}

namespace tavpy {

// A new reference to the dict of `result`, or null with Python's error set. Needs the GIL.
PyObject* ResultDict(const tav::PredictionResult& result);

// A new reference to the value a float member `v` has in the dict, or null with Python's error
// set (for the tests: it must be what json.loads makes of the text the JSON has for `v`).
PyObject* FloatMember(float v);

}  // namespace tavpy
