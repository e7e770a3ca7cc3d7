#!/usr/bin/python3
"""The program the sessions' Orca run starts in the browser's case (tests/sessions/
orca_session.sh, given this as its program): the site served from loopback and shown by
chromium on the display as an app window, named YOX by the page, its tree on the accessibility
bus; it ends when that window is closed. The profile is YOX_WEB_PROFILE's, where orca_client.py
finds the browser's protocol."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

server = cdp.Server()
try:
    sys.exit(subprocess.run(cdp.chromium_command(os.environ["YOX_WEB_PROFILE"], headful=True,
                                                 app=server.url),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode)
finally:
    server.stop()
