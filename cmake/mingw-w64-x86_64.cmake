# mingw-w64-x86_64.cmake -- the cross toolchain of the Windows build (make windows): Debian's
# MinGW-w64 for x86_64 with the posix thread model (std::thread, std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RELIEVO_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${RELIEVO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RELIEVO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${RELIEVO_MINGW}-windres)
set(CMAKE_AR ${RELIEVO_MINGW}-ar)
set(CMAKE_RANLIB ${RELIEVO_MINGW}-ranlib)

# Libraries, headers and packages from the MinGW tree only (never the host's /usr/include);
# programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${RELIEVO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread linked in: the .exe needs only Windows' own DLLs.
# -static is what takes winpthread in; -static-libgcc -static-libstdc++ alone leave its DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
