#!/usr/bin/env python3
"""Turns the benchmarks' JSON output into one Markdown table: each figure, its peer's
figure and the ratio, with the machine the figures come from."""
import json
import sys


class Runs(dict):
    """Benchmark results by name, without the arguments and options Google Benchmark appends;
    None for one that stopped with an error, such as a peer that cannot read a variant."""

    def __missing__(self, name):
        for full, run in self.items():
            if full.startswith(name + "/"):
                return run
        raise KeyError(name)

    def get(self, name, default=None):
        try:
            return self[name]
        except KeyError:
            return default


def load(path):
    with open(path) as f:
        data = json.load(f)
    runs = Runs()
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        for suffix in ("/min_time", "/iterations", "/real_time", "/manual_time"):
            name = name.split(suffix)[0]
        runs[name] = None if b.get("error_occurred") else b
    return data["context"], runs


def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale


def main(cpu_json, frame_json, startup_json, web_json=None, lighthouse_json=None):
    cpu_context, cpu = load(cpu_json)
    frame_context, frame = load(frame_json)
    _, startup = load(startup_json)
    rows = []

    for variant in ("rgb24", "pal8", "rle8", "rgb32-bitfields"):
        ours = cpu.get(f"decode/{variant}/spriteburst")
        mine = ours["bytes_per_second"] / 1e6
        peers = {p: cpu.get(f"decode/{variant}/{p}") for p in ("stb_image", "SDL_LoadBMP")}
        supported = {p: b["bytes_per_second"] / 1e6 for p, b in peers.items() if b}
        if supported:
            best = max(supported, key=supported.get)
            others = ", ".join(f"{p} {v:.0f}" for p, v in supported.items())
            rows.append((f"BMP decode, {variant}, 1024 x 1024 (MB/s of RGB out)", f"{mine:.0f}",
                         f"{others}", f"{mine / supported[best]:.2f} x {best}"))
        else:
            rows.append((f"BMP decode, {variant}, 1024 x 1024 (MB/s of RGB out)", f"{mine:.0f}",
                         "neither stb_image nor SDL 1.2 reads it", "-"))

    step = cpu["step/updateParticles"]
    step_ns = step["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[step["time_unit"]]
    rows.append(("updateParticles() (ns per step)", f"{step_ns:.0f}", "-", "-"))
    particles = int(frame_context["particles"])
    rows.append(("updateParticles() (ns per particle)", f"{step_ns / particles:.2f}", "-", "-"))

    program, lean, own = frame["frame/program"], frame["frame/lean"], frame["frame/own_cpu_work"]
    rows.append(("Frame on Mesa (ms): the program's path", f"{ms(program):.1f}",
                 f"one glDrawArrays from client arrays {ms(lean):.1f}", f"{ms(program) / ms(lean):.2f}"))
    if web_json:
        with open(web_json) as f:
            web = json.load(f)
        # ANGLE's renderer string names the driver behind it: "ANGLE (Mesa/X.org, llvmpipe (...), ...)".
        renderer = next((name for name in ("llvmpipe", "SwiftShader") if name in web["renderer"]),
                        web["renderer"].split(" (")[0])
        rows.append((f"Frame in Chromium (ms): the web page, WebGL on {renderer}",
                     f"{web['frame_ms']:.1f}", f"the desktop program on Mesa {ms(program):.1f}",
                     f"{web['frame_ms'] / ms(program):.2f}"))
        rows.append(("Frame in Chromium (ms): the web page, same run",
                     f"{web['frame_ms']:.1f}",
                     f"a hand-written page, one drawArrays {web['peer_frame_ms']:.1f}",
                     f"{web['frame_ms'] / web['peer_frame_ms']:.2f}"))
        rows.append(("Web page, navigation to first drawn frame (ms)", f"{web['first_frame_ms']:.0f}", "-", "-"))
        rows.append(("Web page weight (KB): raw / gzipped, all that a visitor fetches",
                     f"{web['bytes'] / 1000:.0f} / {web['gzipped_bytes'] / 1000:.0f}", "-", "-"))
    if lighthouse_json:
        with open(lighthouse_json) as f:
            lighthouse = json.load(f)
        rows.append(("Lighthouse performance, phone / desktop (simulated throttling)",
                     f"{lighthouse['mobile']} / {lighthouse['desktop']}", "-", "-"))
    rows.append((f"Own CPU work per frame (step + 2 x {particles} calls, ms)", f"{ms(own):.2f}", "-",
                 f"{100 * ms(own) / ms(program):.1f} % of the frame"))

    sp, bare = startup["startup/spriteburst"], startup["startup/bare_window"]
    rows.append(("Start-up, exec to first swapped frame (ms)", f"{ms(sp):.0f}",
                 f"bare SDL + GL window {ms(bare):.0f}", f"{ms(sp) / ms(bare):.2f}"))

    a = frame["memory/allocations"]
    rows.append(("Allocations per frame: the step / the draw pass / the swap",
                 f"{a['step_allocations_per_frame']:.1f} / {a['draw_pass_allocations_per_frame']:.1f} / "
                 f"{a['swap_allocations_per_frame']:.1f}", "-", "draw pass and swap: inside Mesa"))
    for name, label in (("memory/resident_drawing_skipped", "2000 frames, drawing skipped"),
                        ("memory/resident_drawn", "500 frames, drawn")):
        r = frame[name]
        rows.append((f"Resident memory (KiB), {label}", f"{r['rss_start_kb']:.0f} -> {r['rss_end_kb']:.0f}",
                     "-", f"{r['rss_end_kb'] - r['rss_start_kb']:+.0f} KiB"))

    print(f"Machine: {cpu_context.get('num_cpus')} CPUs at {cpu_context.get('mhz_per_cpu')} MHz, "
          f"renderer {frame_context.get('renderer')}; the lean frame path draws the same pixels: "
          f"{frame_context.get('lean_path_same_pixels')}; measured {cpu_context.get('date')}.")
    print()
    print("| Figure | spriteburst | Peer | Ratio |")
    print("|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main(*sys.argv[1:6])
