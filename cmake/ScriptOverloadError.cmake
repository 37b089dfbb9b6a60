# cmake -DINPUT=raw.cxx -DOUTPUT=wrap.cxx -P ScriptOverloadError.cmake
#
# A call that fits none of an overloaded row's variants raises
# NotImplementedError "Wrong number of arguments for overloaded function
# 'row'." with the candidate prototypes, where SWIG raises a TypeError of
# other wording: every such raise is sent to our helper instead.
file(READ ${INPUT} text)
set(from "SWIG_Python_RaiseOrModifyTypeError(\"Wrong number or type of arguments for overloaded function")
set(to "qorv_overload_error(\"Wrong number of arguments for overloaded function")
string(FIND "${text}" "Wrong number or type of arguments for overloaded function" any)
string(REPLACE "${from}" "${to}" rewritten "${text}")
string(FIND "${rewritten}" "Wrong number or type of arguments for overloaded function" left)
if(NOT left EQUAL -1)
  message(FATAL_ERROR "${INPUT}: an overload error of another form is left; SWIG's output changed.")
endif()
file(WRITE ${OUTPUT}.tmp "${rewritten}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
