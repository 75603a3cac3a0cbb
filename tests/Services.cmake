orbits_test(services_test unit ServicesTest.cpp)
orbits_test(changed_area_test unit ${CMAKE_CURRENT_SOURCE_DIR}/ChangedAreaTest.cpp)

# The template front (display/front/template) runs the program and ends it at
# once: status 0, nothing written, no wait.
add_test(NAME template_front_ends_cleanly COMMAND orbits_template)
set_tests_properties(template_front_ends_cleanly PROPERTIES LABELS program TIMEOUT 10
                     FAIL_REGULAR_EXPRESSION ".")
