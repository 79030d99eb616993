"""Real peers for end-to-end tests and benchmarks, all on 127.0.0.1.

An Icecast server fed by ffmpeg tones, a private D-Bus session bus and the
test HTTP server (httpserver.py beside this file). Every process started here
is remembered and ended by stop_all(), so a script calls it in a `finally`.

Run as `livepeers.py serve` it takes one command per line on standard input
and answers each with one line, "OK ..." or "ERR ...", so that test programs
in other languages can drive the same peers (see serve() for the commands).
It ends everything it started when its input closes or after --lifetime.
"""

import argparse
import base64
import os
import re
import shutil
import signal
import tempfile
import threading
import socket
import subprocess
import sys
import time
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 44100  # sample rate of the tones
ICECAST_PASSWORD = "pw"  # source and admin password of the local Icecast

processes = []


def start(args, **kwargs):
    """Starts a process that stop_all() ends; quiet unless told otherwise."""
    kwargs.setdefault("stdin", subprocess.DEVNULL)
    kwargs.setdefault("stdout", subprocess.DEVNULL)
    kwargs.setdefault("stderr", subprocess.DEVNULL)
    process = subprocess.Popen(args, **kwargs)
    processes.append(process)
    return process


def stop(process, grace=5.0):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def stop_all():
    """Ends every process started here, the newest first, in at most ~5 s."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
    deadline = time.monotonic() + 5
    for process in processes:
        try:
            process.wait(max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    processes.clear()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, predicate, timeout=15.0, interval=0.05):
    """Polls predicate until it returns something true; TimeoutError otherwise."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise TimeoutError("timed out waiting for " + what)


def fetch(url, timeout=2.0, limit=4096, auth=None):
    """The first `limit` bytes of url, or None when it cannot be fetched."""
    request = urllib.request.Request(url)
    if auth:
        request.add_header("Authorization", "Basic " + base64.b64encode(auth.encode()).decode())
    try:
        with urllib.request.urlopen(request, timeout=timeout) as response:
            return response.read(limit)
    except Exception:
        return None


def icecast_stats(port):
    """Icecast's admin statistics (XML), or None."""
    return fetch(f"http://127.0.0.1:{port}/admin/stats", limit=1 << 20, auth="admin:" + ICECAST_PASSWORD)


def start_icecast(work):
    """Starts Icecast with its files in `work` (which must be mode 0755: the
    server drops root and writes its logs as user icecast2); returns its port."""
    port = free_port()
    logs = os.path.join(work, "log")
    os.mkdir(logs)
    os.chmod(logs, 0o777)
    owner = ""
    if os.geteuid() == 0:
        owner = "<changeowner><user>icecast2</user><group>icecast</group></changeowner>"
    config = os.path.join(work, "icecast.xml")
    with open(config, "w") as f:
        f.write(f"""<icecast>
  <location>test</location><admin>test@localhost</admin><hostname>127.0.0.1</hostname>
  <limits><clients>20</clients><sources>4</sources><source-timeout>30</source-timeout>
    <header-timeout>15</header-timeout><queue-size>524288</queue-size><burst-size>16384</burst-size></limits>
  <authentication><source-password>{ICECAST_PASSWORD}</source-password><admin-user>admin</admin-user>
    <admin-password>{ICECAST_PASSWORD}</admin-password></authentication>
  <listen-socket><port>{port}</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <fileserve>1</fileserve>
  <paths><basedir>{work}</basedir><logdir>{logs}</logdir>
    <webroot>/usr/share/icecast2/web</webroot><adminroot>/usr/share/icecast2/admin</adminroot></paths>
  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog><loglevel>2</loglevel></logging>
  <security><chroot>0</chroot>{owner}</security>
</icecast>
""")
    os.chmod(config, 0o644)
    start(["icecast2", "-c", config])
    wait_for("icecast", lambda: icecast_stats(port))
    return port


def start_tone(port, mount, frequency, channels=1, bitrate="64k", codec="vorbis", tags=None):
    """Feeds a sine tone to the Icecast mount, in real time: Ogg/Vorbis, MP3
    with codec="mp3" or AAC in ADTS with codec="aac"; tags (name -> text)
    become the stream's comments."""
    if codec == "mp3":
        encoding = ["-c:a", "libmp3lame", "-content_type", "audio/mpeg", "-f", "mp3"]
    elif codec == "aac":
        encoding = ["-c:a", "aac", "-content_type", "audio/aac", "-f", "adts"]
    else:
        encoding = ["-c:a", "libvorbis", "-content_type", "application/ogg", "-f", "ogg"]
    metadata = [arg for name, text in (tags or {}).items() for arg in ("-metadata", f"{name}={text}")]
    return start(["ffmpeg", "-nostdin", "-loglevel", "error", "-re", "-f", "lavfi",
                  "-i", f"sine=frequency={frequency}:sample_rate={RATE}", "-ac", str(channels),
                  "-b:a", bitrate, *metadata, *encoding,
                  f"icecast://source:{ICECAST_PASSWORD}@127.0.0.1:{port}{mount}"])


def start_noise(port, mount):
    """Feeds loud white noise as Ogg/FLAC (44.1 kHz, two independent
    channels: about 1.4 Mbit/s, as noise does not compress) to the Icecast
    mount, in real time."""
    noise = [arg for seed in (1, 2) for arg in
             ("-re", "-f", "lavfi", "-i", f"anoisesrc=sample_rate={RATE}:color=white:amplitude=1:seed={seed}")]
    return start(["ffmpeg", "-nostdin", "-loglevel", "error", *noise, "-filter_complex", "amerge=inputs=2",
                  "-sample_fmt", "s16", "-c:a", "flac", "-content_type", "application/ogg", "-f", "ogg",
                  f"icecast://source:{ICECAST_PASSWORD}@127.0.0.1:{port}{mount}"])


def mount_is_live(port, mount):
    stats = icecast_stats(port) or b""
    return (b'<source mount="' + mount.encode() + b'">') in stats


def set_song(port, mount, text):
    """Sets the song a mount announces, through Icecast's admin metadata
    interface (what a station's playout software does); listeners of an MP3
    or AAC mount get it as the ICY StreamTitle."""
    query = urllib.parse.urlencode({"mount": mount, "mode": "updinfo", "song": text})
    answer = fetch(f"http://127.0.0.1:{port}/admin/metadata?{query}", auth="admin:" + ICECAST_PASSWORD)
    if not answer or b"<return>1</return>" not in answer:
        raise RuntimeError("metadata update refused: " + repr(answer))


def start_bus(work):
    """Starts a private session bus listening in `work` (keep the path short:
    socket paths are limited to 107 bytes); returns its address."""
    config = os.path.join(work, "bus.conf")
    with open(config, "w") as f:
        f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={work}/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
    bus = start(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address"],
                stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise RuntimeError("dbus-daemon printed no address")
    return address


def start_xvfb(screen="1280x1024x24"):
    """An X server of its own; returns its DISPLAY."""
    read_end, write_end = os.pipe()
    start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
          pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        raise SystemExit("Xvfb did not start")
    return ":" + number


def start_server(script, *args):
    """Starts one of the servers beside this file; returns the port it printed."""
    server = start([sys.executable, os.path.join(HERE, script), *args], stdout=subprocess.PIPE, stderr=None,
                   text=True)
    line = server.stdout.readline()
    if not line.startswith("PORT "):
        raise RuntimeError(script + " did not start")
    return int(line.split()[1])


def start_http(root, lifetime=170):
    """Starts httpserver.py serving `root`; returns its port."""
    return start_server("httpserver.py", "--root", root, "--lifetime", str(lifetime))


def png(width, height, rgb):
    """A solid-colour PNG, written by hand so tests need no imaging module."""
    import struct
    import zlib

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def serve(lifetime):
    """The line protocol on standard input / output. Commands:

      icecast                         start Icecast; OK <port>
      source MOUNT CODEC HZ [TITLE]   feed a tone (CODEC vorbis, mp3 or aac) to the
                                      mount, with a title comment; OK once live
      kill MOUNT                      kill the mount's source (as if it crashed)
      song MOUNT TEXT                 set the mount's song through Icecast's
                                      admin metadata interface
      requests MOUNT                  listener requests for the mount in
                                      Icecast's access log; OK <n>
      oggfile PATH HEX                write a 3 s Ogg/Vorbis file whose title
                                      comment is the bytes HEX
      icy HEX                         start icyserver.py sending StreamTitle
                                      HEX (bytes); OK <port>
    """
    work = tempfile.mkdtemp(prefix="qpeers", dir="/tmp")
    os.chmod(work, 0o755)  # icecast drops root and must reach its log folder
    watchdog = threading.Timer(lifetime, lambda: os.kill(os.getpid(), signal.SIGTERM))
    watchdog.daemon = True
    watchdog.start()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    ice = None
    sources = {}
    try:
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            try:
                reply = _command(words, line, work, sources, ice)
                if words[0] == "icecast":
                    ice = int(reply)
            except Exception as error:  # report, keep serving
                print("ERR " + " ".join(str(error).split()), flush=True)
                continue
            print(("OK " + str(reply)).strip(), flush=True)
    finally:
        stop_all()
        shutil.rmtree(work, ignore_errors=True)


def _command(words, line, work, sources, ice):
    command = words[0]
    if command == "icecast":
        return start_icecast(work)
    if command == "source":
        mount, codec, frequency = words[1], words[2], float(words[3])
        title = line.split(None, 4)[4].strip() if len(words) > 4 else None
        sources[mount] = start_tone(ice, mount, frequency, codec=codec, bitrate="128k" if codec in ("mp3", "aac") else "64k",
                                    tags={"title": title} if title else None)
        wait_for("mount " + mount, lambda: mount_is_live(ice, mount))
        return ""
    if command == "kill":
        process = sources.pop(words[1])
        process.kill()
        process.wait()
        return ""
    if command == "song":
        set_song(ice, words[1], line.split(None, 2)[2].strip())
        return ""
    if command == "requests":
        with open(os.path.join(work, "log", "access.log"), "rb") as f:
            log = f.read()
        return len(re.findall(rb'"GET ' + re.escape(words[1].encode()) + rb'[ ?]', log))
    if command == "oggfile":
        path, title = words[1], bytes.fromhex(words[2])
        subprocess.run([b"ffmpeg", b"-nostdin", b"-loglevel", b"error", b"-y", b"-f", b"lavfi",
                        b"-i", b"sine=frequency=440:sample_rate=44100", b"-t", b"3", b"-c:a", b"libvorbis",
                        b"-metadata", b"title=" + title, path.encode()], check=True, timeout=30)
        return ""
    if command == "icy":
        audio = os.path.join(work, "icy.mp3")
        if not os.path.exists(audio):
            subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi",
                            "-i", f"sine=frequency=440:sample_rate={RATE}", "-t", "5", "-c:a", "libmp3lame",
                            "-b:a", "128k", audio], check=True, timeout=30)
        title_file = os.path.join(work, f"icy-title-{len(processes)}")
        with open(title_file, "wb") as f:
            f.write(bytes.fromhex(words[1]))
        return start_server("icyserver.py", "--audio", audio, "--title-file", title_file, "--lifetime", "300")
    raise ValueError("unknown command " + command)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Drive the test peers with one command per line.")
    parser.add_argument("mode", choices=["serve"])
    parser.add_argument("--lifetime", type=float, default=300)
    serve(parser.parse_args().lifetime)
