# Warnings for our own targets only (not for Qt's generated code or third-party headers).
# CI turns them into errors; a user's build with a newer compiler should not stop on a new warning.
option(KELM_WERROR "Treat warnings in our own code as errors (on in CI)" OFF)

function(kelm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-unused-parameter)
  if(KELM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Collects the .cpp files directly in the given folders (not recursive), sorted, so that a new
# file in a subsystem folder needs no edit of a CMakeLists.txt.
function(kelm_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()
