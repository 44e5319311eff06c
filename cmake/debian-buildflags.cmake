# Debian's hardening flags for the programs that are packaged and may be given
# CAP_SYS_RAWIO: taken from dpkg-buildflags at configure time, so they follow
# Debian's defaults (-D_FORTIFY_SOURCE=2, -fstack-protector-strong,
# -Wl,-z,relro, and with hardening=+all also -Wl,-z,now). The compiler
# builds position-independent executables by default on Debian.
find_program(ZEMBRIT_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(zembrit_dpkg_buildflag name out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${ZEMBRIT_DPKG_BUILDFLAGS} --get ${name}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE value
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

zembrit_dpkg_buildflag(CPPFLAGS deb_cppflags)
zembrit_dpkg_buildflag(CXXFLAGS deb_cxxflags)
zembrit_dpkg_buildflag(LDFLAGS deb_ldflags)
# CMake has no CPPFLAGS of its own: the preprocessor flags go with the compiler's.
string(APPEND CMAKE_CXX_FLAGS " ${deb_cppflags} ${deb_cxxflags}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${deb_ldflags}")
message(STATUS "Debian build flags: ${deb_cppflags} ${deb_cxxflags} | ${deb_ldflags}")
