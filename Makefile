# Front door for the two everyday jobs; the build itself is CMake with Ninja.
#   make test           install what is missing, build, run every test
#   make test-sanitize  the same suite under AddressSanitizer and UBSan
#   make run            build and run the main job
#   make package        the Debian package build/pixora_<version>_amd64.deb
#   make screens        make the screens' reference pictures anew (after a
#                       deliberate change of what is shown: look at each)
#   make test-clang     the suite built with clang
#   make fuzz           build the fuzz targets (fuzz/, clang with libFuzzer)
#   make fuzz-check     run every fuzz target briefly on its seeds (CI)
#   make fuzz-campaign  run them for FUZZ_SECONDS each (default an hour)
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 3600

.PHONY: deps build test test-sanitize test-clang run package screens fuzz fuzz-check fuzz-campaign clean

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

test-clang: deps
	cmake --preset clang
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# Two targets at a time for 25 seconds each: about two minutes in all.
fuzz-check: fuzz
	rm -rf build/fuzz/check
	PIXORA_FUZZ_JOBS=2 PIXORA_FUZZ_OUT=build/fuzz/check bash fuzz/campaign.sh 25

fuzz-campaign: fuzz
	bash fuzz/campaign.sh $(FUZZ_SECONDS)

run: build
	bash scripts/run-main-job.sh build/debug

package: deps
	bash dist/debian/build-deb.sh build

screens: build
	bash tests/scenarios/screens/run_screens.sh build/debug --update

clean:
	rm -rf build
