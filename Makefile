# Short names for the scripts; each target runs its script, whatever files exist.
.PHONY: all run test quick screenshots package fuzz web format
all:
	./tools/build.sh
run:
	./run.sh
test:
	./test.sh
# The unit and headless program tests only, in build/ (the inner loop).
quick:
	cmake --preset tests >/dev/null && cmake --build --preset tests -j "$$(nproc)" && ctest --preset quick -j "$$(nproc)"
screenshots:
	./tools/screenshots.sh
package:
	./tools/package.sh
fuzz:
	./tools/fuzz.sh
web:
	./tools/web.sh
format:
	./tools/format.sh
