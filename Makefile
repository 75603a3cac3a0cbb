# Tasks beyond building and testing (for those, see ./run.sh and ./test.sh).
.PHONY: all screenshots package fuzz web
all:
	./tools/build.sh
screenshots:
	./tools/screenshots.sh
package:
	./tools/package.sh
fuzz:
	./tools/fuzz.sh
web:
	./tools/web.sh
