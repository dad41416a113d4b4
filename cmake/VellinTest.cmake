# vellin_add_test(<name> LABEL <unit|gui|session> SOURCES <files...> LIBS <targets...>
#                 [IN_SESSION [SESSION_OPTIONS <run-session options...>] [WRAPPER <command...>]])
# Builds one QtTest program and registers it with CTest under its label.
# IN_SESSION runs it through tests/harness/run-session (e.g. SESSION_OPTIONS --x --system-bus);
# WRAPPER is a command inside the session that receives the program's path first.
# unit and gui tests see no bus and no display (gui tests run on the offscreen
# platform); session tests start their own
# buses, X server and window manager through tests/harness.
function(vellin_add_test name)
    cmake_parse_arguments(ARG "IN_SESSION" "LABEL;TIMEOUT" "SOURCES;LIBS;SESSION_OPTIONS;WRAPPER" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test vellin-test-common ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(ARG_IN_SESSION)
        add_test(NAME ${name} COMMAND ${VELLIN_RUN_SESSION} ${ARG_SESSION_OPTIONS} -- ${ARG_WRAPPER} $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
        # Kept off the developer's own desktop session: no bus, no display.
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
            "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vellin-test-bus"
            "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/vellin-test-bus" "DISPLAY=" "WAYLAND_DISPLAY=")
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT})
    # `cmake --build <dir> --target unit-tests` builds only these (the sanitizer build does).
    if(ARG_LABEL STREQUAL "unit")
        add_dependencies(unit-tests ${name})
    endif()
    if(ARG_LABEL STREQUAL "gui")
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endfunction()
