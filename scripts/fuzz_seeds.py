#!/usr/bin/env python3
"""Gathers a fuzz target's seed corpus from the shipped files and writes its dictionary.

    scripts/fuzz_seeds.py TARGET SEED_DIR DICT_FILE

Seeds: the shipped files of the target's kind under assets/, the test fixtures of that kind, the
JSON examples of its format page under docs/formats/, and fuzz/seeds/TARGET/. The dictionary holds
the JSON punctuation and every key and short string of the seeds, so the fuzzer spells the format's
own words.
"""
import json
import pathlib
import re
import shutil
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# target: (file patterns under assets/ and tests/fixtures/, format pages)
KINDS = {
    "level_file": (["packaged/VarnLevels.json", "levels/*.json"], ["level-file.md"]),
    "prefab": (["**/*.prefab.json", "**/*.scene.json"], ["prefab.md", "scene.md"]),
    "anim_controller": (["**/*.anim.json"], ["anim-controller.md"]),
    "sound_recipe": (["**/*.sfx.json"], ["sound-recipe.md"]),
    "song": (["**/*.song.json"], ["song.md"]),
    "settings": (["settings/defaults.json"], ["settings.md"]),
}

PUNCTUATION = ["{", "}", "[", "]", ",", ":", "\"", "true", "false", "null", "-1", "0", "1e308", "-0.0", "\\u0000"]


def shipped(patterns):
    for base in (ROOT / "assets", ROOT / "tests" / "fixtures"):
        for pattern in patterns:
            yield from sorted(base.glob(pattern))


def examples(pages):
    for page in pages:
        path = ROOT / "docs" / "formats" / page
        if not path.exists():
            continue
        for i, block in enumerate(re.findall(r"```json\n(.*?)```", path.read_text(), re.S)):
            yield f"{path.stem}-example{i}.json", block


def words(value, out):
    if isinstance(value, dict):
        for key, item in value.items():
            out.add(key)
            words(item, out)
    elif isinstance(value, list):
        for item in value:
            words(item, out)
    elif isinstance(value, str) and len(value) <= 24:
        out.add(value)


def main():
    target, seed_dir, dict_file = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    patterns, pages = KINDS[target]
    if seed_dir.exists():
        shutil.rmtree(seed_dir)
    seed_dir.mkdir(parents=True)
    seeds = {}
    for path in shipped(patterns):
        seeds[str(path.relative_to(ROOT)).replace("/", "_")] = path.read_bytes()
    for name, text in examples(pages):
        seeds[name] = text.encode()
    own = ROOT / "fuzz" / "seeds" / target
    if own.is_dir():
        for path in sorted(own.iterdir()):
            seeds["fuzz_" + path.name] = path.read_bytes()
    vocabulary = set()
    for name, data in seeds.items():
        (seed_dir / name).write_bytes(data)
        try:
            words(json.loads(data), vocabulary)
        except ValueError:
            pass  # a fragment of an example
    dict_file.parent.mkdir(parents=True, exist_ok=True)
    # Punctuation as it stands; words as JSON strings, quotes and all.
    entries = PUNCTUATION + [json.dumps(word) for word in sorted(vocabulary) if word]
    dict_file.write_text("".join(json.dumps(entry) + "\n" for entry in entries))
    print(f"{target}: {len(seeds)} seeds, {len(entries)} dictionary words")


if __name__ == "__main__":
    main()
