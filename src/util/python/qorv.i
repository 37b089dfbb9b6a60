// Shared by the four scripting modules: counted objects, conversions,
// strings handed over, and how errors cross between scripts and native code.
// SWIG reads this file once per run, so a module that imports another sees
// its features but not its %{ %} code: each module's own interface includes
// "util/python/scripterror.h" and "util/python/varlinks.h" itself.

// A proxy made by a constructor holds a counted reference of its own beside
// the creator's (count 2); deleting an owning proxy drops it. A script that
// brought the count to 0 with decrRef, which never deletes, has nothing
// left for the proxy to drop: the object stays, as decrRef left it.
%feature("ref")   util::RefCount "util::retain($this, __FILE__);"
%feature("unref") util::RefCount "if ($this->getRefCount() > 0) util::release($this, __FILE__);"

// Scripts implement interfaces, never the reference count of one.
%feature("nodirector") incrRef;
%feature("nodirector") decrRef;

// bool takes True, False or any int (non-zero is true), and is tried after
// the integer and floating-point variants of an overloaded row, so that a
// Python bool, which is an int, takes the integer variant.
%typemap(in) bool (int truth) {
  if (!PyLong_Check($input)) {
    SWIG_exception_fail(SWIG_TypeError, "in method '" "$symname" "', argument " "$argnum" " of type '" "$1_type" "'");
  }
  truth = PyObject_IsTrue($input);
  if (truth < 0) {
    SWIG_fail;
  }
  $1 = truth != 0;
}
%typemap(typecheck, precedence=95) bool {
  $1 = PyLong_Check($input) ? 1 : 0;
}

// float takes what a float holds: a value beyond the largest float either
// way is refused with OverflowError, the infinities too, which SWIG's own
// conversion lets through. NaN lies beyond neither bound and passes.
%fragment("qorv_AsVal_float", "header", fragment=SWIG_AsVal_frag(double), fragment="<float.h>") {
SWIGINTERN int qorv_AsVal_float(PyObject* obj, float* val)
{
  double v;
  int res = SWIG_AsVal_double(obj, &v);
  if (SWIG_IsOK(res)) {
    if (v < -FLT_MAX || v > FLT_MAX) {
      return SWIG_OverflowError;
    }
    if (val) {
      *val = static_cast<float>(v);
    }
  }
  return res;
}
}
%typemaps_asval(%checkcode(FLOAT), qorv_AsVal_float, "qorv_AsVal_float", float);

// The object of an operation, data member, delete_ or disown_ row (SWIG names
// it self) is never null: None there is refused as a null reference is,
// instead of reaching native code as a null this. A delete_ row (the only
// one that disowns its object) leaves the proxy holding null, so that every
// later use of it, a second delete_ included, is refused the same way
// instead of reaching a deleted object. The pointer is cleared by a second
// conversion: asking for both at once would refuse a proxy that does not
// own its object, which a script may delete all the same (a timer from
// Timer.create).
%typemap(in, noblock=1) SWIGTYPE *self (void* argp = 0, int res = 0) {
  res = SWIG_ConvertPtr($input, &argp, $descriptor, $disown | %convertptr_flags);
  if (!SWIG_IsOK(res)) {
    %argument_fail(res, "$type", $symname, $argnum);
  }
  if (!argp) {
    %argument_nullref("$type", $symname, $argnum);
  }
  if ($disown) {
    SWIG_ConvertPtr($input, 0, $descriptor, SWIG_POINTER_CLEAR);
  }
  $1 = %reinterpret_cast(argp, $ltype);
}

// Heap strings handed to the caller are freed once converted.
%typemap(newfree) char* "free($1);";
%typemap(newfree) wchar_t* "free($1);";

// A script operation that raised under native code is printed, and the
// native caller goes on; see DirectorPropagation for the one exception.
%feature("director:except") {
  if ($error != NULL) {
    util::director_error();
  }
}

%define QORV_CALL_EXCEPTIONS
  catch (util::DirectorMethodError&) {
    PyErr_SetString(PyExc_RuntimeError, "Swig director method error");
    SWIG_fail;
  } catch (Swig::DirectorPureVirtualException& e) {
    static const char header[] = "SWIG director pure virtual method called ";
    const char* name = std::strncmp(e.what(), header, sizeof(header) - 1) ? e.what() : e.what() + sizeof(header) - 1;
    PyErr_Clear();
    PyErr_Format(PyExc_RuntimeError, "Swig director pure virtual method called %s", name);
    SWIG_fail;
  } catch (Swig::DirectorException& e) {
    if (!PyErr_Occurred()) {
      PyErr_SetString(PyExc_RuntimeError, e.what());
    }
    SWIG_fail;
  }
%enddef

// Every row clears the mark of a direct script call for its own duration.
%exception {
  {
    util::DirectorPropagation qorv_unmarked(0);
    try {
      $action
    }
    QORV_CALL_EXCEPTIONS
  }
}

// Script arguments that would break a native contract are refused before
// the call, with an exception instead of the assertion (argumentcheck.h).
// A check typemap is keyed on a parameter's type and name, or on a run of
// parameters, and calls a check overloaded per class in the module's checks
// header. QORV_CHECK(PATTERN, CHECK): CHECK, a util::Refusal, sees the
// pattern's parameters as $1, $2, ... and a row's object as arg1.
%define QORV_CHECK(PATTERN, CHECK)
%typemap(check, noblock=1) PATTERN {
  {
    static const char* const qorv_types[] = {"$1_type", "$2_type", "$3_type", "$4_type", "$5_type", "$6_type",
                                             "$7_type", "$8_type", "$9_type"};
    if (util::refuse_argument(CHECK, "$symname", $argnum, qorv_types)) {
      SWIG_fail;
    }
  }
}
%enddef

// QORV_CHECK_CALL(DECLARATION, CHECK, ARGUMENT, TYPE): a contract that no
// parameter's type and name tells apart, checked for one declaration before
// its call; a refusal names argument ARGUMENT, of type TYPE.
%define QORV_CHECK_CALL(DECLARATION, CHECK, ARGUMENT, TYPE)
%exception DECLARATION {
  {
    static const char* const qorv_types[] = {TYPE};
    if (util::refuse_argument(CHECK, "$symname", ARGUMENT, qorv_types)) {
      SWIG_fail;
    }
    util::DirectorPropagation qorv_unmarked(0);
    try {
      $action
    }
    QORV_CALL_EXCEPTIONS
  }
}
%enddef

// Listeners to register must be given; listeners to unregister must be
// registered (each class's check_removal). Enumerations take their own
// values only (each enumeration's check_enumerator). Both checks are found
// by the argument's class, in its module's checks header.
QORV_CHECK(SWIGTYPE *listener, util::check_not_null($1))
QORV_CHECK(SWIGTYPE const *listener, check_removal(*arg1, $1))
QORV_CHECK(enum SWIGTYPE, check_enumerator(&$1))
