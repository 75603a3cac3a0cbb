# Instrumented builds for the hardening checks, each in a build directory of its own.
# ORBITS_SANITIZE: everything built with AddressSanitizer and UndefinedBehaviorSanitizer;
# the first report ends the program, so that any report fails its test.
# ORBITS_FUZZ: the same with libFuzzer's coverage instrumentation, and the fuzz target
# (clang only).
option(ORBITS_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ORBITS_FUZZ "Build the fuzz target (clang only; implies ORBITS_SANITIZE)" OFF)

if(ORBITS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORBITS_FUZZ needs clang++ (-DCMAKE_CXX_COMPILER=clang++): libFuzzer "
      "comes with clang (Debian packages clang and libclang-rt-NN-dev of its version).")
  endif()
  set(ORBITS_SANITIZE ON)
  # Coverage everywhere, but no tracing of each comparison: in the pixel loops it costs
  # nine tenths of the time. The fuzz target's own checks compare against the same
  # bounds as the services, and keep their tracing (fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp)
endif()

if(ORBITS_SANITIZE)
  set(OrbitsSanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
  # GCC leaves the float-to-integer conversions out of "undefined"; the pixel mapping
  # is exactly where one could overflow.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND OrbitsSanitizers -fsanitize=float-cast-overflow)
  endif()
  add_compile_options(${OrbitsSanitizers} -fno-omit-frame-pointer)
  add_link_options(${OrbitsSanitizers})
endif()
