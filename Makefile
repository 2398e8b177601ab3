# Front door for the two everyday jobs; the build itself is CMake with Ninja.
#   make test           install what is missing, build, run every test
#   make test-sanitize  the same suite under AddressSanitizer and UBSan
#   make run            build and run the main job
#   make package        the Debian package build/pixora_<version>_amd64.deb
#   make screens        make the screens' reference pictures anew (after a
#                       deliberate change of what is shown: look at each)
JOBS ?= $(shell nproc)

.PHONY: deps build test test-sanitize run package screens clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

test: build
	ctest --preset debug -j $(JOBS)

test-sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

run: build
	bash scripts/run-main-job.sh build/debug

package: deps
	bash dist/debian/build-deb.sh build

screens: build
	bash tests/scenarios/screens/run_screens.sh build/debug --update

clean:
	rm -rf build
