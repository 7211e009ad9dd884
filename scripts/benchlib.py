"""Helpers shared by the whole-program benchmarks (scripts/bench-install,
scripts/bench-extract): deterministic file sets, a checksum of a tree,
timing a process with its peak memory, medians and the machine's load."""
import hashlib
import os
import random
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MB = 1024 * 1024

_WORDS = ("buffer count index value result status length offset handle stream entry folder name size "
          "table item node first last next data flags mode error path file header record").split()
_TYPES = ["int", "size_t", "uint32_t", "bool", "const char*", "std::string", "double"]


def _line_pool(rng, count=20000):
    """Lines that read like C/C++ source, for text that compresses like code."""
    lines = []
    for _ in range(count):
        indent = "    " * rng.randrange(4)
        a, b, c = rng.sample(_WORDS, 3)
        form = rng.randrange(5)
        if form == 0:
            lines.append(f"{indent}{rng.choice(_TYPES)} {a}_{b} = {c}[{rng.randrange(256)}];")
        elif form == 1:
            lines.append(f"{indent}if ({a}.{b} != {rng.randrange(1 << 16)}) return {c};")
        elif form == 2:
            lines.append(f"{indent}// The {a} keeps its {b} until the {c} is read.")
        elif form == 3:
            lines.append(f"{indent}{a}_{b}({c}, {rng.randrange(1000)}, \"{b} {c}\");")
        else:
            lines.append(f"{indent}}}" if rng.random() < 0.5 else "")
    return lines


class FileSet:
    """Writes files of source-like text or random bytes, the same ones for
    the same seed."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.pool = _line_pool(self.rng)

    def text(self, size):
        out = "\n".join(self.rng.choices(self.pool, k=size // 36 + 1)).encode()
        return out[:size]

    def random_bytes(self, size):
        return self.rng.randbytes(size)

    def write(self, path, data):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(data)

    def nested_path(self, index, depth_range, extension):
        """A library-like relative path: a few nested folders, then the file."""
        depth = self.rng.randrange(*depth_range)
        folders = [f"{self.rng.choice(_WORDS).capitalize()}{self.rng.randrange(4)}" for _ in range(depth)]
        return os.path.join(*folders, f"{self.rng.choice(_WORDS)}_{index:04d}{extension}")

    def tree(self, root, count, total_bytes, text_share, depth_range=(1, 5), spread=0.9):
        """`count` files of about `total_bytes` below root; the first
        `text_share` of them are text, the rest random. Sizes vary by
        `spread` around the mean (0.9: from a tenth to nearly twice)."""
        mean = total_bytes // count
        for index in range(count):
            size = int(mean * self.rng.uniform(1 - spread, 1 + spread))
            is_text = index < count * text_share
            relative = self.nested_path(index, depth_range, ".c" if is_text else ".bin")
            self.write(os.path.join(root, relative), self.text(size) if is_text else self.random_bytes(size))


def tree_digest(root):
    """(number of files, SHA-256 over every relative path and content)."""
    digest = hashlib.sha256()
    count = 0
    for folder, folders, files in os.walk(root):
        folders.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            digest.update(os.path.relpath(path, root).encode() + b"\0")
            with open(path, "rb") as file:
                digest.update(hashlib.sha256(file.read()).digest())
            count += 1
    return count, digest.hexdigest()


def tree_bytes(root):
    total = 0
    for folder, _, files in os.walk(root):
        for name in files:
            try:
                total += os.lstat(os.path.join(folder, name)).st_size
            except FileNotFoundError:
                pass  # removed while we looked
    return total


def timed(command, **kwargs):
    """Runs command to its end: (exit code, wall seconds, peak RSS in KiB).
    GNU time measures the memory: a child forked from this Python process
    would start with (and report) Python's own resident size."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        code = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, *command], **kwargs).returncode
        seconds = time.perf_counter() - start
        return code, seconds, int(report.read().split()[-1])


def median(values):
    return statistics.median(values) if values else float("nan")


def load_line(when):
    one, five, fifteen = os.getloadavg()
    return f"load average {when}: {one:.2f} {five:.2f} {fifteen:.2f} ({os.cpu_count()} cores)"


def install_packages(packages):
    subprocess.run([os.path.join(ROOT, "scripts", "install-packages"), *packages], check=True)


def build(preset, targets):
    """Configures and builds the preset's targets into build/<preset>."""
    build_dir = os.path.join(ROOT, "build", preset)
    subprocess.run(["cmake", "--preset", preset], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j2", "--target", *targets], cwd=ROOT, check=True,
                   stdout=subprocess.DEVNULL)
    return build_dir


def built(build_dir, name):
    """Where the build put the program `name`."""
    for folder, _, files in os.walk(build_dir):
        if name in files:
            return os.path.join(folder, name)
    raise SystemExit(f"the build made no {name}")
